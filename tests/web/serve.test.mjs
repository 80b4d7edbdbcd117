// The local server of the browser build: answers carry a content tag and no-cache, an unchanged
// file answers 304 without a body, text and the program go gzipped when asked, a changed file
// gets a new tag, and no request leaves the served folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';

import { startServer } from './support.mjs';

const get = (port, path, headers = {}) => new Promise((ok, fail) => {
  const req = request({ host: '127.0.0.1', port, path, headers }, (res) => {
    const chunks = [];
    res.on('data', (c) => chunks.push(c));
    res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
  });
  req.on('error', fail);
  req.end();
});

test('serve-web: tags, 304, gzip, and nothing outside the folder', async () => {
  const top = mkdtempSync(join(tmpdir(), 'fz-serve-'));
  const dir = join(top, 'site');
  mkdirSync(dir);
  writeFileSync(join(top, 'secret.txt'), 'outside');
  writeFileSync(join(dir, 'index.html'), '<!doctype html><p>one</p>');
  writeFileSync(join(dir, 'fizzlemoor.data'), Buffer.alloc(4096, 7));
  const server = await startServer(dir, 0);
  const port = server.address().port;
  try {
    const first = await get(port, '/?seed=1');
    assert.equal(first.status, 200);
    assert.equal(first.headers['cache-control'], 'no-cache');
    assert.equal(first.body.toString(), '<!doctype html><p>one</p>');
    const tag = first.headers.etag;
    assert.match(tag, /^"[\w-]+"$/);
    const again = await get(port, '/index.html', { 'If-None-Match': tag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);

    const zipped = await get(port, '/index.html', { 'Accept-Encoding': 'gzip, br' });
    assert.equal(zipped.headers['content-encoding'], 'gzip');
    assert.equal(gunzipSync(zipped.body).toString(), '<!doctype html><p>one</p>');
    assert.notEqual(zipped.headers.etag, tag, 'the gzipped body has a tag of its own');
    const pack = await get(port, '/fizzlemoor.data', { 'Accept-Encoding': 'gzip' });
    assert.equal(pack.headers['content-encoding'], undefined, 'the pack goes as it is');
    assert.equal(pack.body.length, 4096);

    writeFileSync(join(dir, 'index.html'), '<!doctype html><p>two, longer</p>');
    const changed = await get(port, '/index.html', { 'If-None-Match': tag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, tag);

    for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/index.html%00', '/nothing.js'])
      assert.equal((await get(port, path)).status, 404, path);
  } finally {
    server.close();
    rmSync(top, { recursive: true, force: true });
  }
});
