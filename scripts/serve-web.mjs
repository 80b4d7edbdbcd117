// Serves the browser build (build-web/ by default) on 127.0.0.1 only, with the types the page
// needs (application/wasm lets the browser compile while it downloads). Prints the address.
// usage: node scripts/serve-web.mjs [DIR] [PORT]   (PORT 0 or absent: any free port)
//
// Caching: the build's file names carry no version, so every answer may be kept but must be
// checked again before use (no-cache with an ETag; an unchanged file answers 304 without a body).
// The page's service worker keeps the files of one build itself, so a player's return visit asks
// for little more than the worker's script. Text and the program are sent gzipped when the
// browser accepts it (the pack of pictures and sounds hardly shrinks and goes as it is).
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const root = resolve(process.argv[2] || 'build-web');
const port = Number(process.argv[3] || 0);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.webp': 'image/webp',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.ico': 'image/x-icon', '.svg': 'image/svg+xml',
};
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.svg']);

// One file's bodies and tag, read again when its size or time changes.
const known = new Map();
async function load(file, info) {
  const seen = known.get(file);
  if (seen && seen.mtimeMs === info.mtimeMs && seen.size === info.size) return seen;
  const body = await readFile(file);
  const entry = {
    mtimeMs: info.mtimeMs, size: info.size, body,
    tag: createHash('sha256').update(body).digest('base64url').slice(0, 27),
    gzip: compressible.has(extname(file)) ? gzipSync(body, { level: 9 }) : null,
  };
  known.set(file, entry);
  return entry;
}

// onSent(path, bytes), when given, hears every answer's path and the size of the body sent (what
// a bench or a test counts as transferred: 0 for a 304).
export function startServer(dir = root, listenPort = port, { onSent } = {}) {
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      // Only files under the served folder: "..", absolute paths and NUL never leave it.
      const file = normalize(join(dir, path === '/' ? 'index.html' : path));
      if (path.includes('\0') || (file !== dir && !file.startsWith(dir + sep))) throw Object.assign(new Error(), { code: 'ENOENT' });
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error(), { code: 'ENOENT' });
      const entry = await load(file, info);
      const zipped = entry.gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const tag = `"${entry.tag}${zipped ? '-gz' : ''}"`;
      const headers = {
        'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: tag,
        'X-Content-Type-Options': 'nosniff', Vary: 'Accept-Encoding',
      };
      const asked = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (asked.includes(tag)) {
        res.writeHead(304, headers);
        res.end();
        if (onSent) onSent(path, 0);
        return;
      }
      const body = zipped ? entry.gzip : entry.body;
      if (zipped) headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
      if (onSent) onSent(path, req.method === 'HEAD' ? 0 : body.length);
    } catch (e) {
      res.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-cache' });
      res.end('not found\n');
      if (onSent) onSent(req.url, 10);
    }
  });
  return new Promise((ok) => server.listen(listenPort, '127.0.0.1', () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer();
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`);
}
