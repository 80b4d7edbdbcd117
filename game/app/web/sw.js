// The game's service worker: it keeps the files of one build in a cache named after the build,
// so a return visit loads from the cache and asks the network only for this script (the browser's
// own update check), and the game starts without a network once it ran here.
// A new build is a new script (its file list below changes): it fills a cache of its own, checks
// every file against the build's SHA-256 so that no file of another build slips in (an install
// that meets one fails and is tried again on a later visit), and waits. It takes over once every
// open page of the game has everything it needs in memory ("ready" from each), then drops the
// caches of older builds; the next visit runs the new build.
'use strict';
const BUILD = null;  // {version, files: {name: sha256}}, written in by the web build (offline.mjs)
const PREFIX = 'fizzlemoor-';
const CACHE = PREFIX + BUILD.version;
const scope = new URL(self.registration.scope);
const own = Object.prototype.hasOwnProperty;

// The build file a request names (the page itself under any query), or null.
function fileOf(url) {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const name = u.pathname.slice(scope.pathname.length) || 'index.html';
  return own.call(BUILD.files, name) ? name : null;
}

async function sha256(bytes) {
  const sum = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(sum, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fill() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.keys(BUILD.files).map(async (name) => {
    const url = new URL(name, scope).href;
    if (await cache.match(url)) return;  // checked and kept by an earlier try
    // Checked with the server: the page has just fetched these, so mostly a 304 from the HTTP cache.
    const answer = await fetch(url, { cache: 'no-cache' });
    if (!answer.ok) throw new Error(`${name}: HTTP ${answer.status}`);
    const body = await answer.arrayBuffer();
    if (await sha256(body) !== BUILD.files[name]) throw new Error(`${name} is not this build's (a newer build on the server?)`);
    await cache.put(url, new Response(body, { headers: { 'Content-Type': answer.headers.get('Content-Type') || 'application/octet-stream' } }));
  }));
}

self.addEventListener('install', (event) => { event.waitUntil(fill()); });

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = fileOf(request.url);
  if (!name) return;
  event.respondWith((async () => {
    const kept = await caches.open(CACHE).then((cache) => cache.match(new URL(name, scope).href));
    return kept || fetch(request);
  })());
});

// "ready" from a page: it has loaded everything it needs. Once all open pages said so, a waiting
// build may take over without a page ever mixing files of two builds.
const readyPages = new Set();
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'ready' || !event.source) return;
  readyPages.add(event.source.id);
  event.waitUntil((async () => {
    const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
    if (pages.every((p) => readyPages.has(p.id))) await self.skipWaiting();
  })());
});
