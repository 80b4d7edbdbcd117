// Loading the browser build as a phone on a slow link would: Chromium emulating a 390 x 844 phone
// at 3x density with a 4x slower CPU and a 1.6 Mbit/s, 150 ms link. Prints, for a first and a
// second visit in one profile, the time from navigation to an interactive title and the bytes
// the server sent meanwhile (counted at the server, so a service worker's own fetches count too);
// then an offline reload's time to the title.
// Run by hand after `bash scripts/web --build-only` and `bash tests/web/run` (which installs
// playwright-core into build-web/webtest):   node bench/web_load.mjs [--fast]
// --fast leaves the link and the CPU unthrottled.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const webDir = join(root, 'build-web');
const require = createRequire(join(webDir, 'webtest/node_modules') + '/');
const { chromium } = require('playwright-core');
const { startServer } = await import(join(root, 'scripts/serve-web.mjs'));
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const fast = process.argv.includes('--fast');

let sent = 0;
const server = await startServer(webDir, 0, { onSent: (path, bytes) => { sent += bytes; } });
const base = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), 'fz-bench-load-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
});

async function visit(label, { offline = false } = {}) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (!fast) await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.emulateNetworkConditions', {
    offline, latency: fast ? 0 : 150, downloadThroughput: fast ? -1 : 1.6e6 / 8, uploadThroughput: fast ? -1 : 750e3 / 8,
  });
  sent = 0;
  const t0 = Date.now();
  await page.goto(base);
  await page.waitForFunction(() => {
    const s = window.fizzlemoor && window.fizzlemoor.state && window.fizzlemoor.state();
    return s && s.scene === 'MainScene' && !window.fizzlemoor.query('where btn_play.png').startsWith('error');
  }, null, { timeout: 180000, polling: 50 });
  const out = { titleMs: Date.now() - t0, sentKB: Math.round(sent / 1024) };
  // Whatever the page goes on fetching after the title (a service worker's cache filling, say).
  await page.waitForTimeout(3000);
  out.sentKBThreeSecondsLater = Math.round(sent / 1024);
  console.log(label + ': ' + JSON.stringify(out));
  await page.close();
}

try {
  await visit('first visit');
  await visit('second visit');
  await visit('offline visit', { offline: true }).catch((e) => console.log('offline visit: failed (' + e.message.split('\n')[0] + ')'));
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
