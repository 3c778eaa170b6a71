// The browser build in headless Chromium, served by the bundled time server:
// the page starts, a level is played through real pointer input, the record
// survives a reload. Run by scripts/test-web, which gives SCREW_WEB_URL and
// SCREW_SHOTS (where the screenshots go).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { agreeButton, launchBrowser, waitForState, levelState, tapAt } = require('./page-driver');

const url = process.env.SCREW_WEB_URL;
const shots = process.env.SCREW_SHOTS || '.';
const viewport = { width: 540, height: 960 };
let browser;

before(async () => {
  assert.ok(url, 'SCREW_WEB_URL names the served build');
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

// A free screw that a box of its colour still has room for, else any free one.
function fittingScrew(state) {
  const room = (s) => state.boxes.some((b) => b.color === s.color && b.claimed < 3);
  return state.screws.find((s) => s.free && s.where === 'plane' && room(s));
}

function pickScrew(state) {
  return fittingScrew(state) || state.screws.find((s) => s.free && s.where === 'plane');
}

// The start-up screen, once it offers the privacy terms, or the play screen when
// a returning player skips them.
function startUpOrLevel(page) {
  return waitForState(page, (s) => s.scene === 'GameScene' || (s.startButtons && s.startButtons[agreeButton]),
                      'the privacy terms or a level', 20000);
}

// The time service's answers that the page fetched from its own address.
function timeAnswers(page) {
  const answers = [];
  page.on('response', (r) => { if (new URL(r.url()).pathname === '/GetCurrTime') answers.push(r.status()); });
  return answers;
}

test('a level plays in the browser and its record survives a reload', async () => {
  const context = await browser.newContext({ viewport, hasTouch: true });
  // The pulses the game asks the page's vibration for.
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  const answers = timeAnswers(page);
  await page.goto(`${url}/?state`);
  await page.waitForFunction(() => window.Module && Module.firstFrameAt, null, { timeout: 20000 });
  const firstFrameMs = await page.evaluate(() => Module.firstFrameAt);
  console.log(`# first frame ${firstFrameMs.toFixed(0)} ms after navigation`);

  // A first visit: the privacy terms, agreed to with a tap on their button.
  let state = await startUpOrLevel(page);
  assert.strictEqual(state.scene, 'StartScene', 'a first visit opens on the start-up screen');
  assert.ok(state.windows.includes('UserPrivite'), JSON.stringify(state.windows));
  await page.screenshot({ path: path.join(shots, 'web-startup.png') });
  await tapAt(page, state.startButtons[agreeButton]);

  state = await levelState(page);
  assert.deepStrictEqual(answers.slice(0, 1), [200], 'the start-up asked the time at the page\'s address');
  await page.screenshot({ path: path.join(shots, 'web-level.png') });
  const level = state.level;

  // One touch: the screw flies into the box of its colour, and only that screw
  // leaves its plane (the page's mouse events that follow a touch are not a second tap).
  // The boxes are dealt a moment after the level shows: a screw tapped before
  // would rest in a holding slot first and lift twice.
  state = await waitForState(page, (s) => fittingScrew(s), 'a free screw that fits a box');
  const first = fittingScrew(state);
  const onPlanes = state.screws.filter((s) => s.where === 'plane').length;
  await tapAt(page, first.screen, { touch: true });
  state = await waitForState(page, (s) => s.screws[first.id].where === 'box', `screw ${first.id} in a box`);
  assert.ok(state.boxes.some((b) => b.color === first.color && b.arrived >= 1), JSON.stringify(state.boxes));
  assert.strictEqual(state.screws.filter((s) => s.where === 'plane').length, onPlanes - 1, JSON.stringify(state.screws));
  assert.deepStrictEqual(await page.evaluate(() => window.vibrations), [40], 'the lifted screw vibrated once');

  // Finish the level with the same taps; the won level is saved.
  for (let taps = 0; !state.won; ++taps) {
    assert.ok(taps < 80, `level ${level} not won after 80 taps: ${JSON.stringify(state)}`);
    const screw = pickScrew(state);
    if (screw) await tapAt(page, screw.screen);
    const before = state.frame;
    state = await waitForState(page, (s) => s.won || s.frame > before + 20, 'the next frames');
    assert.ok(!state.lost, `level ${level} lost: ${JSON.stringify(state)}`);
  }
  state = await waitForState(page, (s) => s.record.nowLevel === level + 1, 'the record of the won level');
  await page.waitForFunction(() => Module.allStored(), null, { timeout: 10000 });
  await waitForState(page, (s) => s.windows.includes('Win_Success'), 'the success window');
  await page.screenshot({ path: path.join(shots, 'web-won.png') });

  // A returning player goes through the start-up without the terms, to the next level.
  const reloaded = Date.now();
  await page.reload();
  state = await startUpOrLevel(page);
  assert.ok(!state.windows.includes('UserPrivite'), 'the terms were asked again after a reload');
  state = await levelState(page);
  console.log(`# a level shown ${Date.now() - reloaded} ms after the reload began (start-up included)`);
  assert.strictEqual(state.record.nowLevel, level + 1, 'the record after a reload');
  assert.strictEqual(state.level, level + 1, 'the level played after a reload');

  // The play screen's back button opens the main menu.
  const back = Object.keys(state.hud.buttons).find((p) => p.endsWith('Button_Back'));
  assert.ok(back, `a back button: ${JSON.stringify(state.hud.buttons)}`);
  await tapAt(page, state.hud.buttons[back]);
  await waitForState(page, (s) => s.scene === 'MainScene' && Array.isArray(s.opening) && s.opening.length === 0, 'the main menu');
  await page.screenshot({ path: path.join(shots, 'web-menu.png') });
  assert.deepStrictEqual(problems, []);
  await context.close();
});
