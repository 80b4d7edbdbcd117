// The browser build in a real browser: headless Chromium (the system's, driven by playwright-core)
// loads build-web/index.html from a local server, waits for the title, taps Play with a finger,
// drags the tutorial's link over same-coloured pieces read from the game's state, checks that a
// move was spent, reloads and checks that the progress is still there. Screenshots of the title,
// the level and the map land in build-web/screenshots and are compared with the native program's.
// Environment: FZ_WEB_DIR (build-web), FZ_NODE_MODULES (where playwright-core is installed),
// FZ_NATIVE_BIN (the native program, for the reference screenshots), CHROMIUM (optional path).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(process.env.FZ_WEB_DIR || join(here, '../../build-web'));
const require = createRequire(resolve(process.env.FZ_NODE_MODULES || join(webDir, 'webtest/node_modules')) + '/');
const { chromium } = require('playwright-core');
const { startServer } = await import(join(here, '../../scripts/serve-web.mjs'));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH');
}

// Polls fn in the page until it answers something truthy; fails with what it last saw.
async function until(page, what, fn, arg, timeoutMs = 20000) {
  try {
    const handle = await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
    return await handle.jsonValue();
  } catch (e) {
    const state = await page.evaluate(() => window.fizzlemoor && window.fizzlemoor.query('state')).catch(() => '?');
    throw new Error(`waiting for ${what}: ${e.message}\nlast state: ${state}`);
  }
}

const query = (page, line) => page.evaluate((l) => window.fizzlemoor.query(l), line);
async function point(page, line) {
  const text = await query(page, line);
  assert.ok(!text.startsWith('error'), `${line}: ${text}`);
  const p = JSON.parse(text);
  return page.evaluate(([x, y]) => window.fizzlemoor.designToClient(x, y), [p.x, p.y]);
}

// A finger through the DevTools protocol: real touchstart/touchmove/touchend events on the page.
// With `second`, another finger lands there after the first and stays until the end: the page
// must follow the first finger only, as a phone does.
async function touchPath(cdp, points, stepsBetween = 4, second = null) {
  const finger = ([x, y]) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
  const other = second && { x: second[0], y: second[1], id: 2, radiusX: 4, radiusY: 4, force: 1 };
  const at = (p) => (other ? [finger(p), other] : [finger(p)]);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger(points[0])] });
  if (other) await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (let i = 1; i < points.length; i++) {
    const [ax, ay] = points[i - 1], [bx, by] = points[i];
    for (let s = 1; s <= stepsBetween; s++) {
      const t = s / stepsBetween;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at([ax + (bx - ax) * t, ay + (by - ay) * t]) });
      await new Promise((ok) => setTimeout(ok, 20));
    }
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const tap = (cdp, p) => touchPath(cdp, [p]);

// Mean absolute difference per channel (0-255) between two PNGs of the same size, decoded by
// the browser itself.
async function meanDifference(page, fileA, fileB) {
  const a = readFileSync(fileA).toString('base64'), b = readFileSync(fileB).toString('base64');
  return page.evaluate(async ([a, b]) => {
    const load = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height) return { error: `${x.width}x${x.height} vs ${y.width}x${y.height}` };
    let sum = 0, n = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      for (let k = 0; k < 3; k++) sum += Math.abs(x.data[i + k] - y.data[i + k]);
      n += 3;
    }
    return { mean: sum / n };
  }, [a, b]);
}

function nativeShots(dir) {
  const bin = process.env.FZ_NATIVE_BIN;
  if (!bin) return false;
  const data = join(dir, 'data');
  mkdirSync(join(dir, 'web-native'), { recursive: true });  // the harness writes into folders that exist
  for (const script of ['native_first.script', 'native_again.script'])
    execFileSync(bin, ['--headless', '--script', join(here, script), '--data-dir', data], { cwd: dir, stdio: 'ignore' });
  return true;
}

test('the page plays: title, a touch link in level 1, progress kept over a reload', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const shots = join(webDir, 'screenshots');
  mkdirSync(shots, { recursive: true });
  // A fresh profile of our own, so nothing from another run (IndexedDB, the journal) is there.
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
    viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1, hasTouch: true,
  });
  const report = {};
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (/missing resource/.test(m.text())) errors.push(m.text()); });
    const cdp = await context.newCDPSession(page);

    await page.goto(url);
    await until(page, 'the title', () => {
      const s = window.fizzlemoor && window.fizzlemoor.state();
      return s && s.scene === 'MainScene' && !window.fizzlemoor.query('where btn_play.png').startsWith('error');
    });
    report.firstFrameMs = await page.evaluate(() => window.fizzlemoor.firstFrameAt);
    report.titleMs = await page.evaluate(() => performance.now());
    const fresh = (await page.evaluate(() => window.fizzlemoor.state())).player;
    await page.waitForTimeout(2500);  // the title's entrance settles, as in the native shot
    await page.locator('#canvas').screenshot({ path: join(shots, 'title.png') });

    // A brand-new player's Play goes straight into level 1 and its tutorial.
    await tap(cdp, await point(page, 'where btn_play.png'));
    await until(page, 'level 1', () => {
      const s = window.fizzlemoor.state();
      return s && s.scene === 'GameScene' && s.guide && s.guide.next && !window.fizzlemoor.query('where btn_next1.png').startsWith('error');
    });
    await page.waitForTimeout(6000);
    await page.locator('#canvas').screenshot({ path: join(shots, 'level.png') });
    await tap(cdp, await point(page, 'where btn_next1.png'));
    const guide = await until(page, 'the tutorial to ask for a link', () => {
      const s = window.fizzlemoor.state();
      return s && s.guide && s.guide.finger && s.canTouch && s.guide.path.length >= 3 ? s.guide : null;
    });

    // The pieces under the path, read from the board, share one colour.
    const board = JSON.parse(await query(page, 'board'));
    const types = guide.path.map(([r, c]) => board.cells[r][c].box && board.cells[r][c].box.type);
    assert.ok(types.length >= 3 && types.every((t) => t === types[0] && t !== null), `path pieces ${JSON.stringify(types)}`);
    const movesBefore = (await page.evaluate(() => window.fizzlemoor.state())).moves;
    const points = [];
    for (const [r, c] of guide.path) points.push(await point(page, `cell ${r},${c}`));
    // A second finger rests on the board's corner cell meanwhile and changes nothing.
    const corner = await point(page, `cell ${board.rows - 1},${board.cols - 1}`);
    await touchPath(cdp, points, 4, corner);
    await until(page, 'the move to be spent', (before) => window.fizzlemoor.state().moves === before - 1, movesBefore);
    await until(page, 'the board to come to rest', () => {
      const s = window.fizzlemoor.state();
      return s.canTouch && s.cycle && !s.cycle.running;
    });
    const played = (await page.evaluate(() => window.fizzlemoor.state())).player;
    assert.notDeepEqual(played, fresh, 'starting level 1 changed the profile (a life spent)');
    // Reloaded at once, as a player closing the tab would: what is not yet in IndexedDB must
    // come back from the journal.
    report.pendingAtReload = await page.evaluate(() => window.fizzlemoor.persistPending());
    await page.reload();
    await until(page, 'the title after the reload', () => {
      const s = window.fizzlemoor && window.fizzlemoor.state();
      return s && s.scene === 'MainScene' && !window.fizzlemoor.query('where btn_play.png').startsWith('error');
    });
    const after = (await page.evaluate(() => window.fizzlemoor.state())).player;
    for (const key of ['maxLevel', 'coins', 'lives', 'props']) assert.deepEqual(after[key], played[key], key);
    assert.equal(await query(page, 'store isnewplayerWK'), '{"key":"isnewplayerWK","value":false}\n');
    await until(page, 'the journal to reach IndexedDB', () => window.fizzlemoor.persistPending() === 0 &&
      !Object.keys(localStorage).some((k) => k.startsWith('fizzlemoor:')));

    // A lost WebGL context comes back with every picture (they upload again).
    await page.waitForTimeout(2500);
    await page.locator('#canvas').screenshot({ path: join(shots, 'before-loss.png') });
    await page.evaluate(async () => {
      const ext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      ext.loseContext();
      await new Promise((ok) => setTimeout(ok, 300));
      ext.restoreContext();
      await new Promise((ok) => setTimeout(ok, 700));
    });
    await page.locator('#canvas').screenshot({ path: join(shots, 'after-loss.png') });
    const restored = await meanDifference(page, join(shots, 'before-loss.png'), join(shots, 'after-loss.png'));
    report.contextRestoreMeanDiff = Number(restored.mean.toFixed(2));
    assert.ok(restored.mean < 12, `after a lost context the title differs by ${restored.mean.toFixed(2)}`);

    // A landscape window (a turned phone, a desktop browser): the canvas keeps the design's
    // aspect inside it at the screen's density, and a finger still lands where it should.
    await page.setViewportSize({ width: 1000, height: 700 });
    const layout = await until(page, 'the canvas to follow the window', () => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return r.height === 700 ? { w: r.width, h: r.height, bw: c.width, bh: c.height, left: r.left } : null;
    });
    assert.ok(Math.abs(layout.w / layout.h - 720 / 1280) < 0.01, JSON.stringify(layout));
    assert.equal(layout.bh, 700);
    assert.ok(Math.abs(layout.left - (1000 - layout.w) / 2) <= 1, 'centred');
    // A returning player's Play opens the map.
    await tap(cdp, await point(page, 'where btn_play.png'));
    await until(page, 'the map', () => window.fizzlemoor.state().scene === 'LevelsScene');
    await page.setViewportSize({ width: 720, height: 1280 });
    await page.waitForTimeout(3000);
    await page.locator('#canvas').screenshot({ path: join(shots, 'map.png') });
    assert.deepEqual(errors, []);

    const nativeDir = join(webDir, 'native');
    rmSync(nativeDir, { recursive: true, force: true });
    mkdirSync(nativeDir, { recursive: true });
    if (nativeShots(nativeDir)) {
      for (const name of ['title', 'level', 'map']) {
        const d = await meanDifference(page, join(shots, `${name}.png`), join(nativeDir, 'web-native', `${name}.png`));
        assert.ok(!d.error, `${name}: ${d.error}`);
        report[`${name}MeanDiff`] = Number(d.mean.toFixed(2));
        // Same pictures, same layout; what differs is timing (animations caught at another
        // moment) and rasterisation, not what is drawn. 12 of 255 is far below a missing or
        // misplaced picture, a wrong blend or a flipped frame.
        assert.ok(d.mean < 12, `${name} differs from the native screenshot by ${d.mean.toFixed(2)} on average`);
      }
    }
  } finally {
    writeFileSync(join(webDir, 'browser-test.json'), JSON.stringify(report, null, 2) + '\n');
    console.log('browser test figures: ' + JSON.stringify(report));
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// The page's HTTP goes through fetch: the title's promotion picture named by the embedding page's
// extra data arrives from this origin; from another origin without CORS the browser refuses it
// and the game sees a plain failure (nothing stored, the title plays on).
test('the promotion picture: fetched from this origin, refused cleanly across origins', async () => {
  const server = await startServer(webDir, 0);
  const port = server.address().port;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
    viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1,
  });
  try {
    // A small real PNG, drawn by the browser, served beside the page.
    const scratch = await context.newPage();
    const png = await scratch.evaluate(() => {
      const c = document.createElement('canvas');
      c.width = 120; c.height = 80;
      const g = c.getContext('2d');
      g.fillStyle = '#ff9a3c'; g.fillRect(0, 0, 120, 80);
      return c.toDataURL('image/png').split(',')[1];
    });
    writeFileSync(join(webDir, 'promo-test.png'), Buffer.from(png, 'base64'));
    await scratch.close();

    for (const [host, arrives] of [['localhost', false], ['127.0.0.1', true]]) {
      const page = await context.newPage();
      const logs = [];
      page.on('console', (m) => logs.push(m.text()));
      const extra = JSON.stringify({ promotion: { v: 1, img: `http://${host}:${port}/promo-test.png`, url: 'https://example.org/' } });
      await page.addInitScript((text) => { window.fizzlemoorExtraData = text; }, extra);
      await page.goto(`http://127.0.0.1:${port}/`);
      await until(page, 'the title', () => {
        const s = window.fizzlemoor && window.fizzlemoor.state();
        return s && s.scene === 'MainScene';
      });
      if (arrives) {
        await until(page, 'the promotion picture to be kept', () =>
          window.fizzlemoor.query('store V') === '{"key":"V","value":2}\n').catch((e) => { throw new Error(e.message + '\n' + logs.join('\n')); });
        await until(page, 'the promotion button', () => !window.fizzlemoor.query('where test.png').startsWith('error'));
      } else {
        await until(page, 'the refused download to be reported', () => true);
        const deadline = Date.now() + 10000;
        while (!logs.some((l) => /promotion download failed/.test(l)) && Date.now() < deadline) await page.waitForTimeout(100);
        assert.ok(logs.some((l) => /promotion download failed: the browser refused/.test(l)), logs.join('\n'));
        assert.equal(await query(page, 'store V'), '{"key":"V","value":0}\n');
        assert.ok((await query(page, 'where btn_play.png')).startsWith('{'), 'the title plays on');
      }
      await page.close();
    }
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(join(webDir, 'promo-test.png'), { force: true });
  }
});
