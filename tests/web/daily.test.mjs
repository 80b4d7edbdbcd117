// The daily puzzle is the same in the page as in the desktop program: `daily 2027-01-05` asked of
// the page (window.fizzlemoor.query) opens the level scene with the day's level and seed and the
// same opening board as the native program prints for the same lines, run headless at the time of
// the test with another start seed and a data directory of its own. A day without a puzzle is
// refused by both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, query, startServer, titleReady, until, webDir } from './support.mjs';

const kLines = ['daily 2027-01-05', 'board'];
const kNoPuzzle = 'daily 2025-12-31';  // before the first day that has one

function native(lines, dir) {
  return spawnSync(process.env.FZ_NATIVE_BIN, ['--headless', '--seed', '3', '--script', '-', '--data-dir', join(dir, 'data')],
    { cwd: dir, input: lines.join('\n') + '\n', encoding: 'utf8', timeout: 20000 });
}

test('the daily puzzle: the page opens the desktop\'s level, seed and board', { skip: !process.env.FZ_NATIVE_BIN && 'no native program (FZ_NATIVE_BIN)' }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'fz-daily-'));
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const server = await startServer(webDir, 0);
  const context = await launch(profile);
  try {
    const desk = native(kLines, dir);
    assert.equal(desk.status, 0, desk.stderr);
    const want = desk.stdout.split('\n').filter((l) => l.startsWith('{'));
    assert.equal(want.length, 2, desk.stdout);
    const pick = JSON.parse(want[0]).daily;
    assert.equal(pick.date, '2027-01-05');
    assert.ok(pick.level > 0 && pick.seed > 0, want[0]);
    assert.ok(JSON.parse(want[1]).cells.length > 0, 'a board with cells');

    const refused = native([kNoPuzzle], dir);
    assert.equal(refused.status, 4, `${refused.stdout}${refused.stderr}`);

    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/?seed=7`);
    await until(page, 'the title', titleReady);
    const got = [];
    for (const line of kLines) got.push((await query(page, line)).trim());
    assert.equal(got[0], want[0], 'the level and seed');
    assert.equal(got[1], want[1], 'the opening board');
    const state = await until(page, 'the level scene', () => {
      const s = window.fizzlemoor.state();
      return s && s.scene === 'GameScene' ? s : null;
    });
    assert.equal(state.daily.level, pick.level);
    assert.equal(state.daily.seed, pick.seed);
    assert.match(await query(page, kNoPuzzle), /^error: daily: there is no daily puzzle on 2025-12-31/);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(dir, { recursive: true, force: true });
  }
});
