// The page as an installable app on a phone: Chromium reads the manifest without errors and finds
// nothing in the way of installing it; every file the page asks for exists (no favicon 404s);
// the program's debug lines are not warnings; the browser was asked to keep the game's storage;
// a phone turned on its side is asked to turn back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, startServer, titleReady, until, webDir } from './support.mjs';

test('installable: the manifest reads cleanly, no installability errors, no 404s, no stray warnings', async () => {
  const failed = [];
  const server = await startServer(webDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'fz-chromium-'));
  const context = await launch(profile, { hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
  try {
    const page = await context.newPage();
    const warnings = [];
    // (The software GL's own performance notes are the browser's, not the page's.)
    page.on('console', (m) => {
      if ((m.type() === 'warning' || m.type() === 'error') && !m.text().startsWith('[.WebGL-')) warnings.push(`${m.type()}: ${m.text()}`);
    });
    page.on('response', (r) => { if (r.status() >= 400) failed.push(`${r.status()} ${r.url()}`); });
    await page.goto(url);
    await until(page, 'the title', titleReady);
    await until(page, 'the service worker', () => !!navigator.serviceWorker.controller);
    await page.waitForTimeout(1000);  // the icons, asked for by the browser after the load

    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.name, 'Fizzlemoor');
    assert.equal(parsed.display, 'fullscreen');
    assert.equal(parsed.orientation, 'portrait');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
    // Every icon the manifest names is there, and is the size it says.
    for (const icon of parsed.icons) {
      const size = await page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}`;
      }, new URL(icon.src, url).href);
      assert.equal(size, icon.sizes, icon.src);
    }
    assert.equal(typeof await page.evaluate(() => window.fizzlemoor.storagePersisted), 'boolean', 'storage.persist() was asked');

    // The bands above and below the 9:16 game take the colours of its own top and bottom rows.
    const bands = await until(page, 'the bands to take the picture\'s colours', () => window.fizzlemoor.bands);
    const edges = await page.evaluate(() => {
      const c = document.getElementById('canvas'), gl = c.getContext('webgl');
      const at = (y) => { const px = new Uint8Array(4); gl.readPixels(c.width >> 1, y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px); return Array.from(px.slice(0, 3)); };
      const body = getComputedStyle(document.body).backgroundImage;
      return { top: at(c.height - 2), bottom: at(1), body, bandTop: c.getBoundingClientRect().top };
    });
    assert.ok(edges.bandTop > 20, 'a 390 x 844 phone has bands above and below');
    const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 60);
    assert.ok(near(rgb(bands.top), edges.top) && near(rgb(bands.bottom), edges.bottom), JSON.stringify({ bands, edges }));
    assert.ok(!/29, 22, 48/.test(edges.body) && /gradient/.test(edges.body), edges.body);

    // Turned on its side, the phone shows the picture that asks to turn it back, not a game
    // squeezed into the middle; upright again, the title is there as it was.
    const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    assert.equal(await turnShown(), false);
    await page.setViewportSize({ width: 844, height: 390 });
    await until(page, 'the turn-your-phone picture', () => getComputedStyle(document.getElementById('turn')).display !== 'none');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).visibility), 'hidden');
    await page.setViewportSize({ width: 390, height: 844 });
    await until(page, 'the picture to go', () => getComputedStyle(document.getElementById('turn')).display === 'none');
    await until(page, 'the title again', titleReady);

    assert.deepEqual(failed, []);
    assert.deepEqual(warnings, []);
  } finally {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
