// Touch targets on a 390 px wide phone: every button and menu item of the screens a new player
// meets (the title, its settings, level 1 with its tutorial, the win dialog, the map with its
// daily reward, the shop), read from the game's layout and scaled to the page's CSS pixels,
// must be at least 44 x 44. The table of what is smaller goes to build-web/touch-targets.json.
// The layout lists a level's own layers (its bar with the pause button, its props) and the
// tutorial, so their buttons are measured too. A button's box is its touch area, which may be
// larger than the picture it shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, point, query, startServer, tap, titleReady, until, webDir, winLevel } from './support.mjs';

const kMin = 44;

test('touch targets: at least 44 x 44 CSS px on a 390 px wide phone', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await launch(profile, { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
  const small = [], measured = [];
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const measure = async (screen) => {
      await page.waitForTimeout(1200);  // entrances settle
      const { layout } = JSON.parse(await query(page, 'layout'));
      const scale = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().height / 1280);
      const canvasWidth = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width);
      measured.push(screen);
      for (const e of layout) {
        if (e.kind !== 'button' && e.kind !== 'menuitem') continue;
        const [x, , w, h] = e.box.map((v) => v * scale);
        const edge = Math.min(x, canvasWidth - (x + w));
        if (w < kMin || h < kMin) {
          small.push({ screen, owner: e.owner, picture: e.picture, text: e.text, css: [Math.round(w), Math.round(h)],
            design: [Math.round(e.box[2]), Math.round(e.box[3])], needDesign: Math.ceil(kMin / scale), edgeCss: Math.round(edge) });
        }
      }
    };
    const has = async (picture) => !(await query(page, `where ${picture}`)).startsWith('error');
    const dialogs = () => page.evaluate(() => window.fizzlemoor.state().dialogs.length);

    await page.goto(url);
    await until(page, 'the title', titleReady);
    await measure('title');

    // The settings button opens its row of switches in place (no dialog); the same tap closes it.
    await page.waitForTimeout(1500);
    await tap(cdp, await point(page, 'where btn_setting.png'));
    await measure('title: settings open');
    await tap(cdp, await point(page, 'where btn_setting.png'));

    await page.waitForTimeout(800);
    await tap(cdp, await point(page, 'where btn_play.png'));
    await until(page, 'level 1 and its tutorial', () => {
      const s = window.fizzlemoor.state();
      return s.scene === 'GameScene' && s.guide && s.guide.next;
    });
    await measure('level 1 tutorial');
    await winLevel(page, cdp);
    await measure('win dialog');
    await tap(cdp, await point(page, 'where btn_menu1.png'));
    await until(page, 'the map', () => window.fizzlemoor.state().scene === 'LevelsScene');
    await page.waitForTimeout(1500);
    if (await dialogs()) {
      await measure('map: daily reward');
      if (await has('btn_coin_close1.png')) await tap(cdp, await point(page, 'where btn_coin_close1.png'));
      await until(page, 'the daily reward to close', () => window.fizzlemoor.state().dialogs.length === 0);
    }
    await measure('map');
    if (await has('level_coin_frame.png')) {
      await tap(cdp, await point(page, 'where level_coin_frame.png'));
      await until(page, 'the shop', () => window.fizzlemoor.state().dialogs.length > 0);
      await measure('shop');
    }
  } finally {
    writeFileSync(join(webDir, 'touch-targets.json'), JSON.stringify({ measured, small }, null, 1) + '\n');
    console.log(`touch targets under ${kMin} CSS px on ${JSON.stringify(measured)}:\n` +
      small.map((s) => `  ${s.screen}: ${s.owner} ${s.picture || s.text} ${s.css.join('x')} px (design ${s.design.join('x')}, ` +
        `needs ${s.needDesign}; ${s.edgeCss} px from the edge)`).join('\n'));
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  assert.deepEqual(small, []);
});
