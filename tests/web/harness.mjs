// What the browser tests share: the static server for the site, Debian's chromium, a phone context,
// one line per check, the game's state, touches through the devtools protocol and steering by place.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { chromium } from 'playwright-core';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// A static server of SITE on 127.0.0.1 that can be stopped to play offline; a missing file is a 404
// page of the same origin (a page without the game).
export function serve(site) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/html' });
      res.end('<!doctype html><title>not found</title>');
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

export function launch() {
  const args = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--disable-quic'];
  // Chromium refuses to start as root with its sandbox on; users are not root, so only then.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
}
export const failed = () => failures;

// A test's whole run: Debian's chromium and the site served; `body(browser, url)` plays the test, and
// what it throws is a failed check named `what`. The browser and the server are closed either way,
// and the process exits 1 if any check failed.
export async function run(site, what, body) {
  const browser = await launch();
  const server = await serve(site);
  try {
    await body(browser, `http://127.0.0.1:${server.address().port}/`);
  } catch (e) {
    check(false, what, e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed() ? 1 : 0);
}

// The game's state; {} until the module is loaded (the page loads it once it holds the storage).
export const state = (page) => page.evaluate(() => (window.hayride ? window.hayride.state() : {}));
// Resolves with window.hayride.ready's value once the first level frame is drawn.
export async function ready(page, ms = 60000) {
  await page.waitForFunction(() => window.hayride, null, { timeout: ms });
  return page.evaluate(() => window.hayride.ready);
}
// Waits until the game has played `seconds` of its own time: the web platform advances the game by
// each frame's time but by at most 0.1 s a frame, so a browser that draws 5 frames a second
// (software rendering on a busy machine) plays at half speed, and a wait in wall-clock time would
// end before a tween the game started has (window.hayride.played() counts it).
export function play(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    // The game's own count where the page has one: a browser drawing in software runs a game frame
    // only once the GPU has finished the one before, not at every animation frame.
    if (window.hayride && window.hayride.played) {
      const start = window.hayride.played();
      const wait = () => (window.hayride.played() - start >= s ? resolve() : requestAnimationFrame(wait));
      requestAnimationFrame(wait);
      return;
    }
    let played = 0, last = null;
    const frame = (now) => {
      if (last !== null) played += Math.min((now - last) / 1000, 0.1);
      last = now;
      if (played >= s) resolve(); else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }), seconds);
}
export async function waitFor(page, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) return null;
    await page.waitForTimeout(100);
  }
}

// Touches of one page through the devtools protocol, and steering the vehicle by its place.
export async function driver(context, page) {
  const cdp = await context.newCDPSession(page);
  // One touch event of fingers [x, y, id] (CSS pixels): a start or move lists every finger down, an
  // end the fingers that lift (none: all of them).
  const fingers = (type, ...points) => cdp.send('Input.dispatchTouchEvent',
                                                { type, touchPoints: points.map(([x, y, id]) => ({ x, y, id })) });
  const touch = (type, x, y) => fingers(type, ...(type === 'touchEnd' ? [] : [[x, y, 1]]));
  // Holds the joystick towards the world point [x, z] until done(state) or ms pass: joystick up
  // drives along world +X, right along -Z. Returns the last state.
  const steerTo = async ([x, z], done, ms) => {
    const centre = [195, 650];
    await touch('touchStart', ...centre);
    const end = Date.now() + ms;
    let t = await state(page);
    while (!done(t) && Date.now() < end) {
      const dx = x - t.vehicle.position[0], dz = z - t.vehicle.position[2];
      const d = Math.hypot(dx, dz) || 1;
      await touch('touchMove', centre[0] - (dz / d) * 60, centre[1] - (dx / d) * 60);
      await page.waitForTimeout(80);
      t = await state(page);
    }
    await touch('touchEnd');
    return t;
  };
  return { cdp, fingers, touch, steerTo };
}

export const near = ([x, z], r) => (t) => Math.hypot(t.vehicle.position[0] - x, t.vehicle.position[2] - z) < r;
export const distance = (a, b) => Math.hypot(a.vehicle.position[0] - b.vehicle.position[0],
                                             a.vehicle.position[2] - b.vehicle.position[2]);

// Harvests a few bales on level 1 and sells them: the field starts at x = 3, behind the paddock
// fence at x = 1.2 whose gate spans z = -3 to 3; the selling station stands at (-4, 6). Returns the
// state once the sale has ended (the currency still for a second and a half; the vehicle waits at
// the station meanwhile).
export async function harvestAndSell(page, steerTo) {
  await steerTo([9, -2], near([9, -2], 0.8), 15000);
  await steerTo([9, 3], near([9, 3], 0.8), 15000);
  await steerTo([3, 0], near([3, 0], 0.8), 15000);  // out through the gate
  await steerTo([-1, 0], near([-1, 0], 0.8), 15000);
  let t = await steerTo([-4, 6], (s) => s.currency > 0, 30000);
  for (let still = 0, end = Date.now() + 15000; t.currency > 0 && still < 1500 && Date.now() < end; still += 250) {
    await page.waitForTimeout(250);
    const next = await state(page);
    if (next.currency !== t.currency) still = -250;
    t = next;
  }
  return t;
}
