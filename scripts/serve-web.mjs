// Serves the browser build (build-web/ by default) on 127.0.0.1 only, with the types the page
// needs (application/wasm lets the browser compile while it downloads). Prints the address.
// usage: node scripts/serve-web.mjs [DIR] [PORT]   (PORT 0 or absent: any free port)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || 'build-web');
const port = Number(process.argv[3] || 0);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

// onSent(path, bytes), when given, hears every answer's path and body size (what a bench or a test
// counts as transferred).
export function startServer(dir = root, listenPort = port, { onSent } = {}) {
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      // Only files under the served folder: "..", absolute paths and NUL never leave it.
      const file = normalize(join(dir, path === '/' ? 'index.html' : path));
      if (path.includes('\0') || (file !== dir && !file.startsWith(dir + sep))) throw Object.assign(new Error(), { code: 'ENOENT' });
      const info = await stat(file);
      if (!info.isFile()) throw Object.assign(new Error(), { code: 'ENOENT' });
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : body);
      if (onSent) onSent(path, req.method === 'HEAD' ? 0 : body.length);
    } catch (e) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
    }
  });
  return new Promise((ok) => server.listen(listenPort, '127.0.0.1', () => ok(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await startServer();
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`);
}
