// The page as a phone app: after one visit the service worker has the build, so a return visit
// transfers almost nothing and a reload without a network still reaches the title and plays; a
// newer build on the server replaces the cached one on the next visit, never mixed with it, and a
// server holding files that do not match the build's list leaves the working cache alone.
// Served from a copy of build-web/, so that the test can put "new builds" there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { dragCells, here, launch, point, startServer, tap, titleReady, until, webDir } from './support.mjs';

function copyBuild(to) {
  for (const name of ['index.html', 'fizzlemoor.js', 'fizzlemoor.wasm', 'fizzlemoor.data', 'manifest.webmanifest', 'favicon.ico', 'sw.js'])
    if (existsSync(join(webDir, name))) copyFileSync(join(webDir, name), join(to, name));
  if (existsSync(join(webDir, 'icons'))) {
    mkdirSync(join(to, 'icons'));
    for (const f of readdirSync(join(webDir, 'icons'))) copyFileSync(join(webDir, 'icons', f), join(to, 'icons', f));
  }
}
const writeWorker = (dir) => execFileSync(process.execPath, [join(here, '../../game/app/web/offline.mjs'), dir], { stdio: 'ignore' });
const caches = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('fizzlemoor-')));
const buildOf = (dir) => /"version":"([0-9a-f]+)"/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
// Polls an async question in the page (waitForFunction takes a returned promise as a yes).
async function eventually(page, what, fn, arg, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    last = await page.evaluate(fn, arg);
    if (last) return last;
    await page.waitForTimeout(100);
  }
  const workers = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    const w = (x) => x && `${x.state} ${x.scriptURL}`;
    return r ? { installing: w(r.installing), waiting: w(r.waiting), active: w(r.active), caches: await caches.keys() } : null;
  }).catch(() => null);
  throw new Error(`waiting for ${what}: last answer ${JSON.stringify(last)}, workers ${JSON.stringify(workers)}`);
}
const controlled = (page) => eventually(page, 'the service worker to control the page', async () => {
  const reg = await navigator.serviceWorker.ready;
  return !!(reg.active && navigator.serviceWorker.controller) &&
    (await caches.keys()).some((k) => k.startsWith('fizzlemoor-'));
});

test('offline: a return visit under 50 KB, an offline reload that plays, a new build cleanly replacing the old', async () => {
  const served = mkdtempSync(join(tmpdir(), 'fz-served-'));
  copyBuild(served);
  let sent = 0;
  const sentBy = [];
  const server = await startServer(served, 0, { onSent: (path, bytes) => { sent += bytes; sentBy.push(`${path} ${bytes}`); } });
  const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await launch(profile, { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  const report = {};
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await until(page, 'the title', titleReady);
    await controlled(page);
    report.firstVisitKB = Math.round(sent / 1024);
    assert.deepEqual(await caches(page), [`fizzlemoor-${buildOf(served)}`]);

    // The return visit: the page and its files come from the cache; the network sees the
    // worker's update check.
    sent = 0; sentBy.length = 0;
    await page.reload();
    await until(page, 'the title on the return visit', titleReady);
    await page.waitForTimeout(500);
    report.secondVisitBytes = sent;
    assert.ok(sent < 50 * 1024, `the return visit transferred ${sent} bytes: ${sentBy.join(', ')}`);

    // No network at all: a reload still reaches the title, and level 1 plays.
    await context.setOffline(true);
    await page.reload();
    await until(page, 'the title offline', titleReady);
    await page.waitForTimeout(1500);
    const cdp = await context.newCDPSession(page);
    await tap(cdp, await point(page, 'where btn_play.png'));
    await until(page, 'level 1 offline', () => {
      const s = window.fizzlemoor.state();
      return s && s.scene === 'GameScene' && s.guide && s.guide.next && !window.fizzlemoor.query('where btn_next1.png').startsWith('error');
    });
    await page.waitForTimeout(600);
    await tap(cdp, await point(page, 'where btn_next1.png'));
    const guide = await until(page, 'the tutorial to ask for a link offline', () => {
      const s = window.fizzlemoor.state();
      return s && s.guide && s.guide.finger && s.canTouch && s.guide.path.length >= 3 ? s.guide : null;
    });
    const movesBefore = (await page.evaluate(() => window.fizzlemoor.state())).moves;
    await dragCells(page, cdp, guide.path);
    await until(page, 'the link to be played offline', (before) => window.fizzlemoor.state().moves === before - 1, movesBefore);
    await context.setOffline(false);

    // A server whose files do not match its worker's list (a build half copied): the new worker
    // fails to install and the cached build plays on, alone in the cache.
    const first = buildOf(served);
    const page1 = readFileSync(join(served, 'index.html'), 'utf8');
    writeFileSync(join(served, 'index.html'), page1.replace('</body>', '<!-- build two -->\n</body>'));
    writeWorker(served);
    writeFileSync(join(served, 'index.html'), page1.replace('</body>', '<!-- build two, changed again -->\n</body>'));
    await page.reload();
    await until(page, 'the title beside a broken update', titleReady);
    await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.update()).catch(() => {}));
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => document.documentElement.outerHTML.includes('build two')), false);
    assert.ok((await caches(page)).includes(`fizzlemoor-${first}`));
    assert.deepEqual(await page.evaluate(() => navigator.serviceWorker.ready.then((r) => [!!r.installing, !!r.waiting])), [false, false],
      'the mismatched build never got ready to take over');

    // A whole new build: the visit that finds it still runs the old one; the new one takes over
    // once the page has loaded, drops the old cache, and the next visit runs it.
    writeWorker(served);
    const second = buildOf(served);
    assert.notEqual(second, first);
    await page.reload();
    await until(page, 'the title while the new build installs', titleReady);
    assert.equal(await page.evaluate(() => document.documentElement.outerHTML.includes('build two')), false, 'no file of the new build yet');
    await eventually(page, 'the new build to take over', (want) => caches.keys().then((k) =>
      k.filter((n) => n.startsWith('fizzlemoor-')).join() === want), `fizzlemoor-${second}`);
    await page.reload();
    await until(page, 'the title of the new build', titleReady);
    assert.equal(await page.evaluate(() => document.documentElement.outerHTML.includes('build two, changed again')), true);
    assert.deepEqual(await caches(page), [`fizzlemoor-${second}`]);
    assert.deepEqual(errors, []);
  } finally {
    console.log('offline test figures: ' + JSON.stringify(report));
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(served, { recursive: true, force: true });
  }
});
