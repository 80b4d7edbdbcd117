import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, query, startServer, until, webDir } from './support.mjs';

// The page's HTTP goes through fetch: the title's promotion picture named by the embedding page's
// extra data arrives from this origin; from another origin without CORS the browser refuses it
// and the game sees a plain failure (nothing stored, the title plays on).
test('the promotion picture: fetched from this origin, refused cleanly across origins', async () => {
  const server = await startServer(webDir, 0);
  const port = server.address().port;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await launch(profile);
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
