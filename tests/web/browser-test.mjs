// Browser tests of the web build: Debian's chromium (driven by playwright-core) on the served site
// in a phone viewport with touch. Usage: node browser-test.mjs SITE_DIR [OUTPUT_DIR]
// Prints one line per check and the time to the first level frame; exit status 1 on a failure.
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { check, distance, driver, failed, harvestAndSell, launch, near, phone, ready, serve, state, waitFor } from './harness.mjs';

const site = process.argv[2];
const output = process.argv[3] || '.';

const browser = await launch();
let server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(url);

  // The loader's bar fills, then the first level is drawn.
  const filling = await waitFor(page, (s) => s.loading > 0.2, 30000);
  check(filling !== null, 'the loader bar fills', filling ? `at ${filling.loading.toFixed(2)}` : 'never');
  const shown = await ready(page);
  let s = await state(page);
  check(s.scene >= 1 && !s.running, 'the first level appears, waiting for a tap', JSON.stringify(s));
  console.log(`time to the first level frame: ${Math.round(shown.ms)} ms`);

  // A tap starts the level.
  await page.touchscreen.tap(195, 600);
  s = await waitFor(page, (t) => t.running === true, 5000);
  check(s !== null, 'a tap starts the level');

  // A touch drag steers: the joystick follows the finger and the vehicle drives.
  const before = (await state(page)).vehicle.position;
  await page.evaluate(() => window.hayride.frameStats());  // a new window of frames: the drag's
  const { fingers, touch, steerTo } = await driver(context, page);
  await touch('touchStart', 195, 650);
  for (let i = 1; i <= 10; i++) await touch('touchMove', 195 + i * 8, 650 - i * 4);
  await page.waitForTimeout(1500);
  const dragging = await state(page);
  const cost = await page.evaluate(() => window.hayride.frameStats());
  console.log(`per frame while driving (${cost.frames} frames): ${cost.cpuMs.toFixed(2)} ms on the main thread ` +
              `(logic ${cost.logicMs.toFixed(2)}, physics ${cost.physicsMs.toFixed(2)}, render ` +
              `${cost.renderMs.toFixed(2)}), ${cost.drawCalls} draw calls, ${cost.instances} instances, ` +
              `${cost.uiQuads} UI quads`);
  const moved = Math.hypot(dragging.vehicle.position[0] - before[0], dragging.vehicle.position[2] - before[2]);
  check(moved > 1 && Math.hypot(...dragging.joystick) > 0.5, 'a touch drag moves the vehicle',
        `moved ${moved.toFixed(2)}, joystick ${dragging.joystick.map((v) => v.toFixed(2))}`);

  // A second finger lands on the field, moves and lifts while the first one drags: the joystick keeps
  // the first finger's direction and the vehicle drives on.
  const first = [195 + 80, 650 - 40, 1];
  await fingers('touchStart', first, [90, 450, 2]);
  await fingers('touchMove', first, [60, 520, 2]);
  await page.waitForTimeout(300);
  const during = await state(page);
  await fingers('touchEnd', [60, 520, 2]);
  await page.waitForTimeout(300);
  const after = await state(page);
  const same = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]) < 0.05;
  const drove = Math.hypot(after.vehicle.position[0] - dragging.vehicle.position[0],
                           after.vehicle.position[2] - dragging.vehicle.position[2]);
  check(same(during.joystick, dragging.joystick) && same(after.joystick, dragging.joystick) && drove > 0.5,
        'a second finger down and up leaves the first finger steering',
        `joystick ${dragging.joystick.map((v) => v.toFixed(2))} -> ${during.joystick.map((v) => v.toFixed(2))} -> ` +
        `${after.joystick.map((v) => v.toFixed(2))}, drove ${drove.toFixed(2)}`);
  // A tap by a second finger on the settings button (top right) opens the settings, and the first
  // finger still steers afterwards.
  await fingers('touchStart', first, [344, 52, 2]);
  await fingers('touchEnd', [344, 52, 2]);
  const opened = await waitFor(page, (t) => t.panel === 'Settings', 3000);
  await fingers('touchMove', [195 - 80, 650 - 40, 1]);
  // The move reaches the game with its next frame, which a software-rendered browser may draw a
  // few hundred milliseconds later.
  const turned = (await waitFor(page, (t) => t.joystick[0] < -0.5, 3000)) || (await state(page));
  await touch('touchEnd');
  check(opened !== null && turned.joystick[0] < -0.5, 'a second finger taps a button while the first steers',
        `panel ${opened ? opened.panel : 'none'}, joystick ${turned.joystick.map((v) => v.toFixed(2))}`);
  await page.touchscreen.tap(195, 820);  // the backdrop below the panel closes it
  const closed = await waitFor(page, (t) => t.panel === undefined, 3000);
  check(closed !== null, 'a tap beside the settings panel closes it');

  // The screenshot shows the level and the HUD (bright badges along the top).
  await mkdir(output, { recursive: true });
  await writeFile(join(output, 'level.png'), await page.screenshot());
  const picture = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const px = g.getImageData(0, 0, copy.width, copy.height).data;
    const colours = new Set();
    let bright = 0, top = 0;
    for (let y = 0; y < copy.height; y += 2)
      for (let x = 0; x < copy.width; x += 2) {
        const i = (y * copy.width + x) * 4;
        colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        if (y < copy.height * 0.1) {
          top++;
          if (px[i] > 230 && px[i + 1] > 230 && px[i + 2] > 230) bright++;
        }
      }
    return { colours: colours.size, hud: bright / top };
  });
  check(picture.colours > 100 && picture.hud > 0.02, 'the level screenshot is not blank and shows the HUD',
        `${picture.colours} colours, ${(picture.hud * 100).toFixed(1)}% of the top band bright`);

  // Harvest a few bales and sell them, steering by the vehicle's place.
  const sold = await harvestAndSell(page, steerTo);
  check(sold.currency > 0, 'harvested crops sell at the station', `currency ${sold.currency}`);

  // A plain reload (which hides the page) keeps the vehicle's place and the currency.
  const saved = await state(page);
  await page.reload();
  await ready(page);
  const back = await state(page);
  const drift = distance(back, saved);
  check(drift < 0.5 && back.currency === saved.currency && saved.currency > 0,
        'a reload keeps the vehicle\'s place and the currency',
        `drift ${drift.toFixed(2)}, currency ${saved.currency} -> ${back.currency}`);

  // Leaving for another page and coming back keeps where the vehicle was driven to.
  await page.touchscreen.tap(195, 600);
  await steerTo([2, 0], near([2, 0], 0.8), 15000);
  await page.waitForTimeout(500);
  const left = await state(page);
  await page.goto('about:blank');
  await page.goto(url);
  await ready(page);
  const returned = await state(page);
  const place = distance(returned, left);
  const away = distance(left, back);
  check(place < 0.5 && away > 1, 'a navigation away and back keeps the vehicle\'s place',
        `left at ${left.vehicle.position.map((v) => v.toFixed(1))}, back at ` +
        `${returned.vehicle.position.map((v) => v.toFixed(1))}`);

  // A landscape screen shows the portrait game centred at full height, drawn at the device pixel ratio.
  await page.setViewportSize({ width: 844, height: 390 });
  // The canvas takes its new size with the first frame drawn at it (sizing it clears it).
  await page.waitForFunction(() => document.getElementById('canvas').height === 780, null, { timeout: 5000 })
    .catch(() => {});
  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height] };
  });
  await writeFile(join(output, 'landscape.png'), await page.screenshot());
  const centred = Math.abs(box.left + box.width / 2 - 422) < 2 && box.top === 0 && box.height === 390;
  const portrait = box.width < box.height && Math.abs(box.width / box.height - 9 / 16) < 0.01;
  const sharp = box.pixels[0] === Math.round(box.width * 2) && box.pixels[1] === 780;
  check(centred && portrait && sharp, 'a landscape screen shows the portrait game centred',
        `canvas ${box.width.toFixed(0)} x ${box.height} at ${box.left.toFixed(0)}, ${box.pixels.join(' x ')} pixels`);
  await page.setViewportSize({ width: 390, height: 844 });

  // After the first visit the page plays without the network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((resolve) => server.close(resolve));
  server = null;
  await context.setOffline(true);
  await page.reload();
  const offline = await Promise.race([ready(page, 30000).then(() => true, () => false),
                                      new Promise((resolve) => setTimeout(() => resolve(false), 30000))]);
  check(offline, 'the page loads offline after the first visit');

  // A browser without WebGL2 gets a readable message instead of the game.
  const bare = await browser.newContext(phone);
  await bare.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const plain = await bare.newPage();
  server = await serve(site);
  await plain.goto(`http://127.0.0.1:${server.address().port}/`);
  await plain.waitForTimeout(500);
  const message = await plain.evaluate(() => {
    const box = document.getElementById('message');
    const text = document.getElementById('message-text');
    const style = getComputedStyle(text);
    const r = text.getBoundingClientRect();
    return { shown: getComputedStyle(box).display !== 'none', text: text.textContent, size: parseFloat(style.fontSize),
             colour: style.color, inside: r.left >= 0 && r.right <= innerWidth && r.top >= 0 && r.bottom <= innerHeight,
             started: typeof window.hayride !== 'undefined' };
  });
  await writeFile(join(output, 'no-webgl2.png'), await plain.screenshot());
  check(message.shown && /WebGL2/.test(message.text) && message.size >= 16 && message.inside && !message.started,
        'without WebGL2 a readable message shows', `"${message.text}", ${message.size}px ${message.colour}`);
  await bare.close();
} catch (e) {
  check(false, 'the browser run', e.stack || String(e));
} finally {
  await browser.close();
  if (server) server.close();
}
process.exit(failed() ? 1 : 0);
