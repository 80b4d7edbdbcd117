// What the browser tests share: the page's server, the system's Chromium through playwright-core,
// waiting on the game's state, a finger through the DevTools protocol, and picture comparison.
// Environment: FZ_WEB_DIR (build-web), FZ_NODE_MODULES (where playwright-core is installed),
// FZ_NATIVE_BIN (the native program, for the reference screenshots), CHROMIUM (optional path).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const here = dirname(fileURLToPath(import.meta.url));
export const webDir = resolve(process.env.FZ_WEB_DIR || join(here, '../../build-web'));
const require = createRequire(resolve(process.env.FZ_NODE_MODULES || join(webDir, 'webtest/node_modules')) + '/');
export const { chromium } = require('playwright-core');
export const { startServer } = await import(join(here, '../../scripts/serve-web.mjs'));

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH');
}

// Polls fn in the page until it answers something truthy; fails with what it last saw.
export async function until(page, what, fn, arg, timeoutMs = 20000) {
  try {
    const handle = await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 50 });
    return await handle.jsonValue();
  } catch (e) {
    const state = await page.evaluate(() => window.fizzlemoor && window.fizzlemoor.query('state')).catch(() => '?');
    throw new Error(`waiting for ${what}: ${e.message}\nlast state: ${state}`);
  }
}

export const query = (page, line) => page.evaluate((l) => window.fizzlemoor.query(l), line);
export async function point(page, line) {
  const text = await query(page, line);
  assert.ok(!text.startsWith('error'), `${line}: ${text}`);
  const p = JSON.parse(text);
  return page.evaluate(([x, y]) => window.fizzlemoor.designToClient(x, y), [p.x, p.y]);
}

// A finger through the DevTools protocol: real touchstart/touchmove/touchend events on the page.
// With `second`, another finger lands there after the first and stays until the end: the page
// must follow the first finger only, as a phone does.
export async function touchPath(cdp, points, stepsBetween = 4, second = null) {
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
export const tap = (cdp, p) => touchPath(cdp, [p]);

// Mean absolute difference per channel (0-255) between two PNGs of the same size, decoded by
// the browser itself.
export async function meanDifference(page, fileA, fileB) {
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

export function nativeShots(dir) {
  const bin = process.env.FZ_NATIVE_BIN;
  if (!bin) return false;
  const data = join(dir, 'data');
  mkdirSync(join(dir, 'web-native'), { recursive: true });  // the harness writes into folders that exist
  for (const script of ['native_first.script', 'native_again.script'])
    execFileSync(bin, ['--headless', '--script', join(here, script), '--data-dir', data], { cwd: dir, stdio: 'ignore' });
  return true;
}


/// A fresh profile of our own, so nothing from another run (IndexedDB, the journal) is there.
export async function launch(profile, options = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
    viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1, ...options,
  });
}

export const titleReady = () => {
  const s = window.fizzlemoor && window.fizzlemoor.state && window.fizzlemoor.state();
  return s && s.scene === 'MainScene' && !window.fizzlemoor.query('where btn_play.png').startsWith('error');
};

// Drags a link through the cells, centre to centre.
export async function dragCells(page, cdp, cells) {
  const points = [];
  for (const [r, c] of cells) points.push(await point(page, `cell ${r},${c}`));
  await touchPath(cdp, points, 3);
}

// The longest chain (up to 12) of linkable pieces of one type, neighbours in eight directions.
export function longestChain(board, type) {
  const ok = (r, c) => r >= 0 && c >= 0 && r < board.rows && c < board.cols && board.cells[r][c].link &&
    board.cells[r][c].box && board.cells[r][c].box.type === type;
  let best = [], budget = 200000;
  const walk = (path, seen) => {
    if (path.length > best.length) best = path.slice();
    if (path.length >= 12 || --budget <= 0) return;
    const [r, c] = path[path.length - 1];
    for (let dr = -1; dr <= 1; dr++) for (let dc = -1; dc <= 1; dc++) {
      const key = (r + dr) * 100 + c + dc;
      if ((dr || dc) && ok(r + dr, c + dc) && !seen.has(key)) {
        seen.add(key); path.push([r + dr, c + dc]);
        walk(path, seen);
        path.pop(); seen.delete(key);
      }
    }
  };
  for (let r = 0; r < board.rows; r++) for (let c = 0; c < board.cols; c++)
    if (ok(r, c)) walk([[r, c]], new Set([r * 100 + c]));
  return best;
}

// Plays the level on screen to its win dialog: the tutorial's steps as it asks, then links of
// the goal's pieces (the level's hint when none of three or more stands together).
export async function winLevel(page, cdp, timeoutMs = 90000) {
  const deadline = Date.now() + timeoutMs;
  const state = () => page.evaluate(() => window.fizzlemoor.state());
  while (Date.now() < deadline) {
    const s = await state();
    if (s.winDialog) return s;
    if (s.guide && s.guide.next && !(await query(page, 'where btn_next1.png')).startsWith('error')) {
      await tap(cdp, await point(page, 'where btn_next1.png'));
      await page.waitForTimeout(600);
      continue;
    }
    if (!s.canTouch || (s.cycle && s.cycle.running) || s.won) { await page.waitForTimeout(200); continue; }
    let cells = s.guide && s.guide.finger && s.guide.path.length >= 3 ? s.guide.path : null;
    if (!cells) {
      const board = JSON.parse(await query(page, 'board'));
      const open = s.targets.find((t) => t.progress < t.count);
      cells = open ? longestChain(board, open.type) : [];
      if (cells.length < 3) cells = JSON.parse(await query(page, 'hint')).hint;
    }
    if (cells.length < 3) { await page.waitForTimeout(300); continue; }
    const before = s.moves;
    await dragCells(page, cdp, cells);
    await until(page, 'the link to be played', (m) => {
      const t = window.fizzlemoor.state();
      return t.moves !== m || t.winDialog || (t.guide && t.guide.next);
    }, before, 10000).catch(() => {});
  }
  throw new Error('the level was not won in time: ' + JSON.stringify(await state()));
}
