// Two tabs of the game in one browser: only one runs it and writes the player's files; the other
// says the game is open elsewhere and can take over with what was saved last. The two roads that
// used to lose a win: tab A wins level 1 while tab B, opened earlier, waits and then takes over and
// taps Play; and tab B (or A after B took over) merely coming back to the front. A tab that waits
// starts by itself once the owner closes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, point, startServer, tap, titleReady, until, winLevel, webDir } from './support.mjs';

const player = (page) => page.evaluate(() => window.fizzlemoor.state().player);
const elsewhereShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
// The page's own road for a tab that goes to the back and returns: visibilitychange.
const toBackAndFront = (page) => page.evaluate(async () => {
  const flip = (hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  };
  flip(true);
  await new Promise((ok) => setTimeout(ok, 300));
  flip(false);
  await new Promise((ok) => setTimeout(ok, 1500));
});

test('two tabs: one owns the game; taking over and coming back to the front keep the newest progress', async () => {
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await launch(profile, { hasTouch: true });
  try {
    const errors = [];
    const a = await context.newPage();
    a.on('pageerror', (e) => errors.push('A: ' + e.message));
    await a.goto(url);
    await until(a, 'the title in tab A', titleReady);
    assert.equal(await a.evaluate(() => window.fizzlemoor.owns()), true);

    // Tab B opens while A plays: it does not start the game.
    const b = await context.newPage();
    b.on('pageerror', (e) => errors.push('B: ' + e.message));
    await b.goto(url);
    await until(b, 'tab B to say the game is open elsewhere', () =>
      getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
    assert.equal(await b.evaluate(() => window.fizzlemoor.owns()), false);
    assert.equal(await b.evaluate(() => window.fizzlemoor.state()), null, 'tab B runs no game');

    // Tab A wins level 1.
    await a.bringToFront();
    await a.waitForTimeout(1500);
    const cdpA = await context.newCDPSession(a);
    await tap(cdpA, await point(a, 'where btn_play.png'));
    await until(a, 'level 1', () => window.fizzlemoor.state().scene === 'GameScene');
    await winLevel(a, cdpA);
    await a.waitForTimeout(1500);  // the dialog's entrance
    await tap(cdpA, await point(a, 'where btn_menu1.png'));
    await until(a, 'the win to be counted', () => window.fizzlemoor.state().player.maxLevel >= 2);
    const won = await player(a);

    // B merely coming back to the front changes nothing.
    await b.bringToFront();
    await toBackAndFront(b);
    assert.equal(await b.evaluate(() => window.fizzlemoor.owns()), false);
    assert.equal(await a.evaluate(() => window.fizzlemoor.owns()), true);

    // B takes over at once (A's last writes may still be on their way to IndexedDB): A stops and
    // says so; B starts with A's win, and its Play opens the map, not level 1 again.
    await b.bringToFront();
    await b.click('#play-here');
    await until(b, 'the title in tab B', titleReady);
    assert.equal(await b.evaluate(() => window.fizzlemoor.owns()), true);
    await until(a, 'tab A to step back', () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
    assert.equal(await a.evaluate(() => window.fizzlemoor.owns()), false);
    const takenOver = await player(b);
    for (const key of ['maxLevel', 'coins', 'props']) assert.deepEqual(takenOver[key], won[key], key);
    const cdpB = await context.newCDPSession(b);
    await tap(cdpB, await point(b, 'where btn_play.png'));
    await until(b, 'the map in tab B', () => window.fizzlemoor.state().scene === 'LevelsScene');
    // B takes the map's daily reward: newer progress than anything A holds.
    await until(b, 'the daily reward', () => !window.fizzlemoor.query('where dayLoadReceiveIcon.png').startsWith('error'));
    await b.waitForTimeout(1000);
    await tap(cdpB, await point(b, 'where dayLoadReceiveIcon.png'));
    const taken = () => window.fizzlemoor.query('store AlreadyReceiveReward').includes('true');
    await until(b, 'the reward to be taken', taken);
    await b.waitForTimeout(1500);
    const newest = await player(b);

    // A, now behind, comes back to the front: it must not write its older copy.
    await a.bringToFront();
    await toBackAndFront(a);
    assert.equal(await elsewhereShown(a), true);

    // A tab opened now waits for B; when B closes it starts by itself, with what B saved last.
    const c = await context.newPage();
    c.on('pageerror', (e) => errors.push('C: ' + e.message));
    await c.goto(url);
    await until(c, 'tab C to wait', () => getComputedStyle(document.getElementById('elsewhere')).display !== 'none');
    await b.close();
    await until(c, 'the title in tab C once B closed', titleReady);
    assert.equal(await c.evaluate(() => window.fizzlemoor.owns()), true);
    assert.equal(await elsewhereShown(a), true, 'A, whose game ran, stays stepped back');
    const kept = await player(c);
    assert.equal(kept.maxLevel, won.maxLevel, 'the win is kept');
    assert.ok(await c.evaluate(taken), 'the reward B took after A stepped back is kept');
    assert.deepEqual(kept, newest);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
