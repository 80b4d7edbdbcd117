// Level 1 won from the title in the browser with the keyboard alone: Tab to the play button and
// Space, the tutorial's next button by Tab and Space, each link walked with the numeric keypad and
// taken with Space (Space again on its last piece releases it). No pointer event reaches the page
// on the way: a listener on the window counts them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, longestChain, query, startServer, titleReady, until, webDir } from './support.mjs';

const kPad = [['Numpad1', 'Numpad2', 'Numpad3'], ['Numpad4', 'Numpad5', 'Numpad6'], ['Numpad7', 'Numpad8', 'Numpad9']];

test('level 1 is won from the title with keyboard events alone', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await launch(profile);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.addInitScript(() => {
      window.pointerEvents = 0;
      for (const kind of ['pointerdown', 'mousedown', 'touchstart', 'click'])
        window.addEventListener(kind, () => { window.pointerEvents++; }, true);
    });
    const state = () => page.evaluate(() => window.fizzlemoor.state());
    const press = async (key) => { await page.keyboard.press(key); await page.waitForTimeout(40); };
    // Tab until the button showing `picture` holds the focus ring.
    const focus = async (picture) => {
      for (let tab = 0; tab < 8; tab++) {
        if ((await state()).focus === picture) return true;
        await press('Tab');
      }
      return (await state()).focus === picture;
    };
    const playLink = async (cells) => {
      let s = await state();
      if (!s.cursor) { await press('ArrowUp'); s = await state(); }  // the first key only shows the cursor
      assert.ok(s.cursor, 'no cursor on the board');
      let [r, c] = s.cursor;
      for (const [tr, tc] of cells) {
        while (r !== tr || c !== tc) {
          const dr = Math.sign(tr - r), dc = Math.sign(tc - c);
          await press(kPad[dr + 1][dc + 1]);
          r += dr; c += dc;
        }
        assert.deepEqual((await state()).cursor, [tr, tc], 'the cursor did not follow the keypad');
        await press('Space');
      }
      const before = (await state()).moves;
      await press('Space');  // released on its last piece
      await until(page, 'the link to be played', (m) => {
        const t = window.fizzlemoor.state();
        return t.moves !== m || t.outcome;
      }, before, 10000);
    };

    await page.goto(url);
    await until(page, 'the title', titleReady);
    await page.waitForTimeout(1500);  // the title's buttons slide in
    assert.ok(await focus('btn_play.png'), 'Tab never reached the play button');
    await press('Space');

    const deadline = Date.now() + 90000;
    let s = await state(), links = 0;
    while (Date.now() < deadline && !s.outcome) {
      const inLevel = s.scene === 'GameScene';
      if (inLevel && s.guide && s.canTouch && s.guide.next) {
        if (await focus('btn_next1.png')) await press('Space');
        await page.waitForTimeout(300);
      } else if (inLevel && s.guide && s.canTouch && s.guide.finger && s.guide.path.length >= 3) {
        await playLink(s.guide.path);
        links++;
      } else if (!inLevel || s.guide || s.dialogs.length || !s.canTouch || (s.cycle && s.cycle.running)) {
        await page.waitForTimeout(250);
      } else {
        const board = JSON.parse(await query(page, 'board'));
        const open = s.targets.find((t) => t.progress < t.count);
        let cells = open ? longestChain(board, open.type) : [];
        if (cells.length < 3) cells = JSON.parse(await query(page, 'hint')).hint;
        assert.ok(cells.length >= 3, 'no link to play');
        await playLink(cells);
        links++;
      }
      s = await state();
    }
    assert.equal(s.outcome, 'complete', 'level 1 is not won by keys: ' + JSON.stringify(s).slice(0, 600));
    assert.ok(links >= 1);
    assert.equal(await page.evaluate(() => window.pointerEvents), 0, 'a pointer event reached the page');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
