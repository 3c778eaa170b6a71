// Page load of the browser build in headless Chromium, served by the bundled
// time server (scripts/test-web --bench gives SCREW_WEB_URL): for a returning
// player, the time from navigation to the first frame the page draws and to the
// first frame of a level, over several reloads; and the size of the .wasm.
// Each figure is checked to be what its name says: the frame is the page's own
// first animation frame, the level is "GameScene" with its screws in the state.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { agreeButton, launchBrowser, levelState, tapAt } = require('../../tests/web/page-driver');

const url = process.env.SCREW_WEB_URL;
const site = process.env.SCREW_WEB_SITE;
const runs = Number(process.env.SCREW_BENCH_RUNS || 7);
const goals = { firstLevelFrameMs: 3000, wasmBytes: 5 * 1024 * 1024 };

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
}

// The level's first frame: the page's frame count when the state first shows
// "GameScene" with screws. The game writes its state every 10 frames, so the
// figure may be up to 10 frames late, never early.
async function levelFrameTime(page) {
  return (await page.waitForFunction(() => {
    const s = Module.gameState && Module.gameState();
    return s && s.scene === 'GameScene' && s.screws && s.screws.length > 0 ? performance.now() : null;
  }, null, { timeout: 30000, polling: 'raf' })).jsonValue();
}

(async () => {
  assert.ok(url && site, 'SCREW_WEB_URL and SCREW_WEB_SITE name the served build');
  const wasmBytes = fs.statSync(path.join(site, 'screwpuzzle.wasm')).size;
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();

  // Once as a first visitor, to agree to the terms; the runs after it are returning visits.
  await page.goto(`${url}/?state`);
  const startUp = await page.waitForFunction((a) => {
    const s = Module.gameState && Module.gameState();
    return s && s.startButtons && s.startButtons[a] ? s : null;
  }, agreeButton, { timeout: 30000, polling: 100 });
  await tapAt(page, (await startUp.jsonValue()).startButtons[agreeButton]);
  await levelState(page);
  await page.waitForFunction(() => Module.allStored(), null, { timeout: 10000 });

  const firstFrame = [], firstLevelFrame = [];
  for (let i = 0; i < runs; ++i) {
    await page.reload();
    const level = await levelFrameTime(page);
    const frame = await page.evaluate(() => Module.firstFrameAt);
    assert.ok(frame > 0 && frame <= level, `the first frame (${frame} ms) comes before the level's (${level} ms)`);
    firstFrame.push(frame);
    firstLevelFrame.push(level);
  }
  await browser.close();

  const report = {
    runs,
    firstFrameMs: summary(firstFrame),
    firstLevelFrameMs: summary(firstLevelFrame),
    wasmBytes,
  };
  console.log(JSON.stringify(report, null, 2));
  const met = report.firstLevelFrameMs.median < goals.firstLevelFrameMs && wasmBytes < goals.wasmBytes;
  console.log(`goals (first level frame below ${goals.firstLevelFrameMs} ms, .wasm below ${goals.wasmBytes} bytes): ${met ? 'met' : 'NOT met'}`);
  process.exitCode = met ? 0 : 1;
})().catch((e) => {
  console.error(e);
  process.exitCode = 2;
});
