// Browser tests of the web build: Debian's chromium (driven by playwright-core) on the served site
// in a phone viewport with touch. Usage: node browser-test.mjs SITE_DIR [OUTPUT_DIR]
// Prints one line per check and the time to the first level frame; exit status 1 on a failure.
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const site = process.argv[2];
const output = process.argv[3] || '.';
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// A static server on 127.0.0.1 that can be stopped to play offline.
function serve() {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = join(dir, 'chromium');
    if (existsSync(p)) return p;
  }
  return '/usr/bin/chromium';
}

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}

const state = (page) => page.evaluate(() => window.hayride.state());
async function waitFor(page, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) return null;
    await page.waitForTimeout(100);
  }
}

const args = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run', '--disable-quic'];
// Chromium refuses to start as root with its sandbox on; users are not root, so only then.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
let server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(url);

  // The loader's bar fills, then the first level is drawn.
  const filling = await waitFor(page, (s) => s.loading > 0.2, 30000);
  check(filling !== null, 'the loader bar fills', filling ? `at ${filling.loading.toFixed(2)}` : 'never');
  const ready = await page.evaluate(() => window.hayride.ready);
  let s = await state(page);
  check(s.scene >= 1 && !s.running, 'the first level appears, waiting for a tap', JSON.stringify(s));
  console.log(`time to the first level frame: ${Math.round(ready.ms)} ms`);

  // A tap starts the level.
  await page.touchscreen.tap(195, 600);
  s = await waitFor(page, (t) => t.running === true, 5000);
  check(s !== null, 'a tap starts the level');

  // A touch drag steers: the joystick follows the finger and the vehicle drives.
  const before = (await state(page)).vehicle.position;
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                         { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await touch('touchStart', 195, 650);
  for (let i = 1; i <= 10; i++) await touch('touchMove', 195 + i * 8, 650 - i * 4);
  await page.waitForTimeout(1500);
  const dragging = await state(page);
  await touch('touchEnd');
  const moved = Math.hypot(dragging.vehicle.position[0] - before[0], dragging.vehicle.position[2] - before[2]);
  check(moved > 1 && Math.hypot(...dragging.joystick) > 0.5, 'a touch drag moves the vehicle',
        `moved ${moved.toFixed(2)}, joystick ${dragging.joystick.map((v) => v.toFixed(2))}`);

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

  // A reload keeps the vehicle's place and the currency.
  await page.evaluate(() => window.hayride.save());
  const saved = await state(page);
  await page.reload();
  await page.evaluate(() => window.hayride.ready);
  const back = await state(page);
  const drift = Math.hypot(back.vehicle.position[0] - saved.vehicle.position[0],
                           back.vehicle.position[2] - saved.vehicle.position[2]);
  check(drift < 0.5 && back.currency === saved.currency, 'a reload keeps the vehicle\'s place and the currency',
        `drift ${drift.toFixed(2)}, currency ${saved.currency} -> ${back.currency}`);

  // After the first visit the page plays without the network.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await new Promise((resolve) => server.close(resolve));
  server = null;
  await context.setOffline(true);
  await page.reload();
  const offline = await Promise.race([page.evaluate(() => window.hayride.ready.then(() => true)),
                                      new Promise((resolve) => setTimeout(() => resolve(false), 30000))]);
  check(offline, 'the page loads offline after the first visit');
} catch (e) {
  check(false, 'the browser run', e.stack || String(e));
} finally {
  await browser.close();
  if (server) server.close();
}
process.exit(failures ? 1 : 0);
