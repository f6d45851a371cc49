// The browser version's costs as a player meets them, measured in headless Chromium (the
// system's, driven by playwright-core) against the built site with a cold cache:
// - the time from navigation to the first painted frame of the splash;
// - the bytes the page downloads before that frame, and before the game takes its first click,
//   counted compressed (each response gzipped, as a static host sends it);
// - the browser's processor time (DevTools Performance.getMetrics: TaskDuration,
//   ScriptDuration) over a fixed span of water running at super speed, per board update (at
//   super speed the water moves once per board update).
//
// Run it with `bash bench/web/run.sh [RUNS]`: it builds the site, serves it on a free port and
// runs this script, `node bench.mjs URL [RUNS]`, which prints each run and the median.
import { createRequire } from 'node:module';
import { gzipSync } from 'node:zlib';

// playwright-core as the browser tests pin it.
const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const url = process.argv[2];
const runs = Number(process.argv[3] || 3);
if (!url) {
  console.error('usage: node bench.mjs URL [RUNS]');
  process.exit(2);
}
const SPAN_MS = 2000;

// In the page from its first script on: marks the first animation frame in which the splash's
// picture has pixels, and remembers when the last mouse button went down.
function watchFirstFrame() {
  const look = () => {
    const canvas = document.querySelector('canvas.rw-picture');
    if (canvas && canvas.width > 1 && canvas.offsetParent) {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 3; i < data.length; i += 4) {
        if (data[i]) {
          performance.mark('splash-painted');
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  window.addEventListener('mousedown', () => { window.lastPress = performance.now(); }, true);
}

// Each response's gzipped size, fetched once from the server by its address.
const gzipped = new Map();
async function compressedSize(address) {
  if (!gzipped.has(address)) {
    const body = Buffer.from(await (await fetch(address)).arrayBuffer());
    gzipped.set(address, gzipSync(body, { level: 6 }).length);
  }
  return gzipped.get(address);
}

// The page's responses that had ended by page time `ms`, and their compressed bytes.
async function bytesBefore(page, ms) {
  const ends = await page.evaluate(() => [
    ...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource'),
  ].filter((e) => !e.name.startsWith('data:')).map((e) => ({ name: e.name, end: e.responseEnd })));
  let bytes = 0;
  const files = [];
  for (const e of ends.filter((e) => e.end <= ms)) {
    bytes += await compressedSize(e.name);
    files.push(new URL(e.name).pathname);
  }
  return { bytes, files };
}

async function oneRun(browser) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  await context.addInitScript(watchFirstFrame);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('splash-painted').length > 0,
    null, { timeout: 30000, polling: 10 });
  const firstFrame = await page.evaluate(() => performance.getEntriesByName('splash-painted')[0].startTime);
  const beforeFrame = await bytesBefore(page, firstFrame);

  // The first click the game takes: clicks on the splash until the game window shows.
  const splash = page.locator('.rw-window:not(#game-window)').first();
  for (let n = 0; n < 100 && !(await page.locator('#game-window').isVisible()); ++n) {
    await splash.click({ timeout: 1000 }).catch(() => {});
    await page.waitForTimeout(50);
  }
  const pressed = await page.evaluate(() => window.lastPress);
  const beforeClick = await bytesBefore(page, pressed);

  // Level 1 and at once super speed: the water runs from the source until it spills.
  await page.keyboard.press('F2');
  await page.waitForTimeout(500);
  await page.evaluate(() => {
    window.boardUpdates = 0;
    const board = document.querySelector('#game-window canvas.rw-board');
    const put = Module.page.putPixels;
    Module.page.putPixels = (...args) => {
      if (document.querySelector('#game-window canvas.rw-board') === board) ++window.boardUpdates;
      return put(...args);
    };
  });
  const metrics = async () => Object.fromEntries(
    (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  await cdp.send('Performance.enable');
  await page.locator('#game-window .rw-button').click();
  const start = await metrics();
  const updatesAtStart = await page.evaluate(() => window.boardUpdates);
  await page.waitForTimeout(SPAN_MS);
  const end = await metrics();
  const updates = (await page.evaluate(() => window.boardUpdates)) - updatesAtStart;
  await context.close();
  return {
    firstFrameMs: firstFrame,
    bytesBeforeFrame: beforeFrame.bytes,
    filesBeforeFrame: beforeFrame.files,
    bytesBeforeClick: beforeClick.bytes,
    clickTakenMs: pressed,
    taskMs: (end.TaskDuration - start.TaskDuration) * 1000,
    scriptMs: (end.ScriptDuration - start.ScriptDuration) * 1000,
    updates,
  };
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const results = [];
for (let n = 0; n < runs; ++n) {
  const r = await oneRun(browser);
  results.push(r);
  console.log(`run ${n + 1}: first splash frame ${r.firstFrameMs.toFixed(0)} ms, ` +
    `${r.bytesBeforeFrame} B gzip before it (${r.filesBeforeFrame.join(' ')}); ` +
    `first click taken at ${r.clickTakenMs.toFixed(0)} ms, ${r.bytesBeforeClick} B gzip before it; ` +
    `water ${SPAN_MS} ms: task ${r.taskMs.toFixed(1)} ms, script ${r.scriptMs.toFixed(1)} ms, ` +
    `${r.updates} board updates`);
}
await browser.close();

const median = (f) => {
  const v = results.map(f).sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};
const perUpdate = (f) => median((r) => (r.updates ? f(r) / r.updates : NaN));
console.log(`median of ${runs}: first splash frame ${median((r) => r.firstFrameMs).toFixed(0)} ms; ` +
  `before it ${(median((r) => r.bytesBeforeFrame) / 1024).toFixed(1)} KiB gzip; ` +
  `before the first click taken ${(median((r) => r.bytesBeforeClick) / 1024).toFixed(1)} KiB gzip; ` +
  `water at super speed: task ${perUpdate((r) => r.taskMs).toFixed(2)} ms and script ` +
  `${perUpdate((r) => r.scriptMs).toFixed(2)} ms per board update ` +
  `(${median((r) => r.updates)} updates in ${SPAN_MS} ms)`);
