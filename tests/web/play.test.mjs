// The browser build in a real browser: headless Chromium (the system's, driven by playwright-core)
// loads build-web/index.html from a local server, waits for the title, taps Play with a finger,
// drags the tutorial's link over same-coloured pieces read from the game's state, checks that a
// move was spent, reloads and checks that the progress is still there. Screenshots of the title,
// the level and the map land in build-web/screenshots and are compared with the native program's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, meanDifference, nativeShots, point, query, startServer, tap, touchPath, until, webDir } from './support.mjs';

test('the page plays: title, a touch link in level 1, progress kept over a reload', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const shots = join(webDir, 'screenshots');
  mkdirSync(shots, { recursive: true });
  const context = await launch(profile, { hasTouch: true });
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
    // A returning player's Play opens the map; the mouse is a finger too (a desktop browser).
    const [px, py] = await point(page, 'where btn_play.png');
    await page.mouse.click(px, py);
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
