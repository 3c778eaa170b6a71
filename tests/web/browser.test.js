// The browser build in headless Chromium, served by the bundled time server:
// the page starts, a level is played through real pointer input, the record
// survives a reload. Run by scripts/test-web, which gives SCREW_WEB_URL and
// SCREW_SHOTS (where the screenshots go).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { chromium } = require('playwright-core');

const url = process.env.SCREW_WEB_URL;
const shots = process.env.SCREW_SHOTS || '.';
const viewport = { width: 540, height: 960 };
let browser;

before(async () => {
  assert.ok(url, 'SCREW_WEB_URL names the served build');
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
});

after(async () => {
  if (browser) await browser.close();
});

// The game's state as scripted play's "state" shows it, once it shows a level.
async function levelState(page, timeout = 20000) {
  const handle = await page.waitForFunction(() => {
    const s = window.Module && Module.gameState && Module.gameState();
    return s && s.screws && s.screws.length > 0 && (!s.scene || s.scene === 'GameScene') ? s : null;
  }, null, { timeout, polling: 50 });
  return handle.jsonValue();
}

async function waitForState(page, predicate, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await page.evaluate(() => Module.gameState());
    if (s && predicate(s)) return s;
    if (Date.now() > deadline) throw new Error(`${what}: not seen in ${timeout} ms; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

// A tap on a screw at the page position its screen point has in the letterboxed canvas.
async function tapScrew(page, screw) {
  const box = await page.locator('canvas').boundingBox();
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const width = Math.min(box.width, (box.height * 9) / 16);
  const height = (width * 16) / 9;
  const x = box.x + (box.width - width) / 2 + screw.screen[0] / ratio;
  const y = box.y + (box.height - height) / 2 + screw.screen[1] / ratio;
  await page.mouse.click(x, y);
}

// A free screw that a box of its colour still has room for, else any free one.
function pickScrew(state) {
  const free = state.screws.filter((s) => s.free && s.where === 'plane');
  const room = (s) => state.boxes.some((b) => b.color === s.color && b.claimed < 3);
  return free.find(room) || free[0];
}

// Privacy terms first, when the page opens on the start-up scene.
async function agreeToTerms(page) {
  const s = await page.evaluate(() => Module.gameState());
  if (!s || !s.scene || s.scene === 'GameScene' || !Module.press) return;
  await page.evaluate(() => Module.press('Agree'));
}

test('a level plays in the browser and its record survives a reload', async () => {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const opened = Date.now();
  await page.goto(`${url}/?state`);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 20000 });
  await page.screenshot({ path: path.join(shots, 'web-startup.png') });
  await agreeToTerms(page);

  let state = await levelState(page);
  const levelShownMs = Date.now() - opened;
  const firstFrameMs = await page.evaluate(() => Module.firstFrameAt);
  console.log(`# first frame ${firstFrameMs.toFixed(0)} ms after navigation; level state seen after ${levelShownMs} ms`);
  await page.screenshot({ path: path.join(shots, 'web-level.png') });
  const level = state.level;

  // One tap: the screw flies into the box of its colour.
  const first = pickScrew(state);
  assert.ok(first, `a free screw on level ${level}: ${JSON.stringify(state.screws)}`);
  await tapScrew(page, first);
  state = await waitForState(page, (s) => s.screws[first.id].where === 'box', `screw ${first.id} in a box`);
  assert.ok(state.boxes.some((b) => b.color === first.color && b.arrived >= 1), JSON.stringify(state.boxes));

  // Finish the level with the same taps; the won level is saved.
  for (let taps = 0; !state.won; ++taps) {
    assert.ok(taps < 80, `level ${level} not won after 80 taps: ${JSON.stringify(state)}`);
    const screw = pickScrew(state);
    if (screw) await tapScrew(page, screw);
    const before = state.frame;
    state = await waitForState(page, (s) => s.won || s.frame > before + 20, 'the next frames');
    assert.ok(!state.lost, `level ${level} lost: ${JSON.stringify(state)}`);
  }
  state = await waitForState(page, (s) => s.record.nowLevel === level + 1, 'the record of the won level');
  await page.waitForFunction(() => Module.allStored(), null, { timeout: 10000 });
  await page.screenshot({ path: path.join(shots, 'web-won.png') });

  await page.reload();
  state = await levelState(page);
  assert.strictEqual(state.record.nowLevel, level + 1, 'the record after a reload');
  assert.strictEqual(state.level, level + 1, 'the level played after a reload');
  assert.deepStrictEqual(problems, []);
  await context.close();
});
