// Driving the browser build in headless Chromium: the browser, the game's state
// as the page exposes it, and taps at the game's screen points. Shared by the
// browser test and the page-load benchmark.
'use strict';
const { chromium } = require('playwright-core');

// The privacy terms' button on the start-up screen, as the state names it.
const agreeButton = 'UserPrivite/Window/Button_Agree';

// Headless Chromium with WebGL on SwiftShader.
function launchBrowser() {
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// The first state for which `predicate` holds, polled every 50 ms.
async function waitForState(page, predicate, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const s = await page.evaluate(() => window.Module && Module.gameState && Module.gameState());
    if (s && predicate(s)) return s;
    if (Date.now() > deadline) throw new Error(`${what}: not seen in ${timeout} ms; last state ${JSON.stringify(s)}`);
    await page.waitForTimeout(50);
  }
}

// The state once it shows a level with its screws.
function levelState(page, timeout = 20000) {
  return waitForState(page, (s) => s.scene === 'GameScene' && s.screws && s.screws.length > 0, 'a level', timeout);
}

// A tap (a mouse click, or with `touch` a finger) at the page position that a
// screen point of the game has in the letterboxed canvas.
async function tapAt(page, [screenX, screenY], { touch = false } = {}) {
  const box = await page.locator('canvas').boundingBox();
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const width = Math.min(box.width, (box.height * 9) / 16);
  const height = (width * 16) / 9;
  const x = box.x + (box.width - width) / 2 + screenX / ratio;
  const y = box.y + (box.height - height) / 2 + screenY / ratio;
  await (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

module.exports = { agreeButton, launchBrowser, waitForState, levelState, tapAt };
