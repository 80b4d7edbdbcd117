// Start-up and frame time of the browser build in headless Chromium, beside the native program's.
// Run by hand after `bash scripts/web --build-only` and `bash tests/web/run` (which installs
// playwright-core into build-web/webtest):   node bench/web_frame.mjs
// Timers in the page tick in steps of 0.1 ms at best, so an update shorter than that reads 0.
// Prints: navigation to the first frame and to an interactive title; the native program's start
// to its first frame (headless, offscreen); level 12's median frame update and draw in the page
// and natively offscreen (--frame-stats), measured in this one run.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const webDir = join(root, 'build-web');
const require = createRequire(join(webDir, 'webtest/node_modules') + '/');
const { chromium } = require('playwright-core');
const { startServer } = await import(join(root, 'scripts/serve-web.mjs'));
const nativeBin = join(root, 'build/bin/fizzlemoor');
const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();

const median = (text, what) => {
  const m = new RegExp(`frame-stats ${what} frames=(\\d+) median=([0-9.]+)ms`).exec(text);
  return m ? { frames: Number(m[1]), medianMs: Number(m[2]) } : null;
};

async function page(url, fn) {
  const profile = mkdtempSync(join(tmpdir(), 'fz-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader'],
  });
  try { return await fn(await context.newPage()); } finally { await context.close(); rmSync(profile, { recursive: true, force: true }); }
}

const server = await startServer(webDir, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const out = {};

await page(base, async (p) => {
  await p.goto(base);
  await p.waitForFunction(() => window.fizzlemoor && window.fizzlemoor.firstFrameAt, null, { timeout: 30000, polling: 10 });
  await p.waitForFunction(() => {
    const s = window.fizzlemoor.state();
    return s && s.scene === 'MainScene' && !window.fizzlemoor.query('where btn_play.png').startsWith('error');
  }, null, { timeout: 30000, polling: 10 });
  out.pageFirstFrameMs = Math.round(await p.evaluate(() => window.fizzlemoor.firstFrameAt));
  out.pageInteractiveTitleMs = Math.round(await p.evaluate(() => performance.now()));
});

// Native: from exec to the first drawn frame of the title (a one-frame screenshot script).
const scratch = mkdtempSync(join(tmpdir(), 'fz-bench-native-'));
writeFileSync(join(scratch, 'first.script'), 'wait 0.02\nscreenshot first.png\nquit\n');
const t0 = process.hrtime.bigint();
execFileSync(nativeBin, ['--headless', '--script', 'first.script', '--data-dir', join(scratch, 'd')], { cwd: scratch, stdio: 'ignore' });
out.nativeStartToFirstFrameMs = Math.round(Number(process.hrtime.bigint() - t0) / 1e6);

await page(`${base}?level=12`, async (p) => {
  await p.goto(`${base}?level=12`);
  await p.waitForFunction(() => { const s = window.fizzlemoor && window.fizzlemoor.state(); return s && s.scene === 'GameScene'; }, null, { timeout: 30000 });
  await p.evaluate(() => window.fizzlemoor.measure(true));
  // What the player gets: the interval between the browser's animation frames.
  out.pageLevel12FramePeriodMs = await p.evaluate(() => new Promise((done) => {
    const stamps = [];
    const step = (t) => {
      stamps.push(t);
      if (stamps.length < 200 && t - stamps[0] < 10000) requestAnimationFrame(step);
      else {
        const gaps = stamps.slice(1).map((v, i) => v - stamps[i]).sort((a, b) => a - b);
        done(Number(gaps[gaps.length >> 1].toFixed(2)));
      }
    };
    requestAnimationFrame(step);
  }));
  const text = await p.evaluate(() => window.fizzlemoor.frameStats());
  out.pageLevel12 = { update: median(text, 'update-cpu'), draw: median(text, 'draw-wall') };
});
const native = execFileSync(nativeBin, ['--headless', '--frame-stats', '--script', join(root, 'bench/level12.script'),
  '--data-dir', join(scratch, 'd12')], { cwd: scratch }).toString();
out.nativeLevel12 = { update: median(native, 'update-cpu'), draw: median(native, 'draw-wall'), renderer: /renderer=(\S+)/.exec(native)?.[1] };
rmSync(scratch, { recursive: true, force: true });
server.close();
console.log(JSON.stringify(out, null, 2));
