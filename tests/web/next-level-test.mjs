// Browser test of the completion card's "Next Level": level 1 one sale from done (a seeded save),
// finished by touch; the card's Next Level pressed with a real touch starts level 2, the save keeps
// level 1's completion, and the time from the press to the first frame drawn with level 2 started is
// printed (never checked: targets live in bench/). Usage: node next-level-test.mjs SITE_DIR [OUTPUT_DIR]
// Prints one line per check and the time; exit status 1 on a failure.
//
// data/level1-last-sale.sav: every crop of level 1 sold but the four beside the gate (field indices
// 400, 401, 425 and 426), the vehicle in the paddock facing them through the gate (at x = 0; its
// cutter reaches 2 units ahead), $840 held and earned on the level
// (`hayride-save dump` shows it; made with `hayride-save write` from such a dump).
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { check, driver, near, phone, play, ready, run, state, waitFor } from './harness.mjs';

const site = process.argv[2];
const output = process.argv[3] || '.';
const fixture = await readFile(new URL('./data/level1-last-sale.sav', import.meta.url));

// The card's Next Level button on the 390 x 844 screen (CSS pixels); level 1's gate in the paddock
// fence and its selling station (the shed).
const nextLevel = [195, 697];
const gateIn = [-1, 0], shed = [-4, 6];

// The data folder's entries in IndexedDB (database "/data", one record per path): put files
// ({name: bytes}) or read them back ({name: Uint8Array as an array}).
const idb = (page, files) => page.evaluate((files) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result, t = db.transaction('FILE_DATA', 'readwrite'), store = t.objectStore('FILE_DATA');
    const read = {};
    if (files) {
      for (const [name, bytes] of Object.entries(files))
        store.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes) }, '/data/' + name);
    } else {
      store.openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) return;
        if (c.value.contents) read[c.key.replace('/data/', '')] = Array.from(c.value.contents);
        c.continue();
      };
    }
    t.oncomplete = () => { db.close(); resolve(read); };
    t.onabort = () => { db.close(); reject(t.error); };
  };
}), files);

// Watches the frames from now on, through the module's main-loop hooks (which any build of the page
// has): each frame's start and end (performance.now()) and, from the press on, the build index
// active at its end. The tap's touchend is timed too: the game's buttons act on the release.
const watchFrames = (page) => page.evaluate(() => {
  const w = (window.nextLevelWatch = { before: [], frames: [], tap: null });
  window.addEventListener('touchend', (e) => { if (w.tap === null) w.tap = e.timeStamp; }, { capture: true });
  let start = 0;
  Module.preMainLoop = () => { start = performance.now(); };
  Module.postMainLoop = () => {
    const end = performance.now();
    if (w.tap === null) w.before.push({ start, end });
    else if (w.frames.length < 30) w.frames.push({ start, end, scene: window.hayride.state().scene });
  };
});
const r0 = (v) => Math.round(v);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

await run(site, 'the next level\'s run', async (browser, url) => {
  await mkdir(output, { recursive: true });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));

  // The save, put into IndexedDB from a page of the site without the game, then the game.
  await page.goto(url + 'no-game');
  await idb(page, { 'save.sav': Array.from(fixture) });
  await page.goto(url);
  await ready(page);
  let s = await state(page);
  check(s.scene === 1 && s.remaining === 4 && s.currency === 840, 'the seeded save opens level 1 one sale from done',
        `scene ${s.scene}, ${s.remaining} crops standing, currency ${s.currency}`);

  // Cut the last crops straight ahead, then turn back through the gate and sell them in the shed: the card.
  const { touch, steerTo } = await driver(context, page);
  await page.touchscreen.tap(195, 600);
  await waitFor(page, (t) => t.running === true, 5000);
  await steerTo([5, 0], (t) => t.remaining === 0, 20000);
  await steerTo(gateIn, near(gateIn, 0.8), 20000);
  await steerTo(shed, (t) => t.card !== undefined, 30000);
  const card = await waitFor(page, (t) => t.card !== undefined, 20000);
  // The card counts up (1.35 s) and then has the next level prepared (1.5 s after it shows, where the
  // build does that), all in the game's time; the press comes once it stands still.
  await play(page, 3);
  s = await state(page);
  await writeFile(join(output, 'next-level-card.png'), await page.screenshot());
  check(card !== null && s.card === '$900' && s.running === false, 'the last sale ends level 1 with the card',
        `card ${s.card}, running ${s.running}, ${s.remaining} crops standing`);

  // Next Level pressed with a real touch; the first frame drawn with level 2 started.
  const pageFrames = await page.evaluate(() => typeof window.hayride.levelFrames === 'function');
  await watchFrames(page);
  await play(page, 1);  // the card's frame rate, for the line below
  await touch('touchStart', ...nextLevel);
  await page.waitForTimeout(50);
  await touch('touchEnd');
  s = await waitFor(page, (t) => t.scene === 2, 30000);
  await play(page, 0.5);
  const w = await page.evaluate(() => window.nextLevelWatch);
  // The frame that ends with level 2 active loaded it; the next one began with it (started it) and
  // drew it. The page's levelFrames marks that frame itself; an older page is timed by the hooks.
  const loaded = w.frames.findIndex((f) => f.scene === 2);
  const first = loaded >= 0 ? w.frames[loaded + 1] : undefined;
  const levels = pageFrames ? await page.evaluate(() => window.hayride.levelFrames()) : null;
  const marked = levels?.find((f) => f.scene === 2 && f.ms > w.tap);
  const drawn = pageFrames ? marked?.ms : first?.end;
  const ms = drawn !== undefined && w.tap !== null ? Math.round(drawn - w.tap) : NaN;
  console.log(`next level: press to first frame ${ms} ms (level 2)`);
  if (first && first.end > first.start) {
    // Where the time went: the wait for the first frame after the press (beside the card's frame
    // rate), the main thread's time in the frames up to the one that loaded level 2, the wait for the
    // next frame, which started and drew level 2, and how long the browser took to give one more.
    const r = (v) => Math.round(v);
    const gaps = w.before.slice(1).map((f, i) => f.start - w.before[i].start);
    const after = w.frames[loaded + 2];
    console.log(`  the press waited ${r(w.frames[0].start - w.tap)} ms for a frame (the card drew one each ` +
                `${r(median(gaps))} ms); the load's frame took ${w.frames.slice(0, loaded + 1).map((f) => r(f.end - f.start))
                  .join(' + ')} ms, the next began ${r(first.start - w.frames[loaded].end)} ms later and drew level 2 in ` +
                `${r(first.end - first.start)} ms` + (after ? `, the one after it ${r(after.start - first.end)} ms after that` : '') +
                ` (timed by ${pageFrames ? 'levelFrames' : 'the main loop\'s hooks: this page has no levelFrames'})`);
  }
  check(s !== null && !Number.isNaN(ms) && s.remaining > 0 && s.running === false && s.card === undefined &&
        s.currency === 900,
        'Next Level starts level 2, waiting for a tap, with the money',
        s ? `scene ${s.scene}, ${s.remaining} crops, running ${s.running}, currency ${s.currency}` : 'never');
  // Where the page draws ahead (software WebGL: each frame runs in a task of its own once the GPU has
  // finished the one before) the main loop's hooks bracket no game frame, so the mark is only checked
  // to come after the press; elsewhere it must fall inside the frame that began with level 2.
  const hooked = first !== undefined && first.end > first.start;
  if (pageFrames)
    check(levels.map((f) => f.scene).join() === '1,2' && marked !== undefined &&
          (hooked ? marked.ms >= first.start && marked.ms <= first.end : marked.ms > w.tap),
          'levelFrames marks level 1\'s first frame and level 2\'s, the frame that began with it',
          `${JSON.stringify(levels.map((f) => f.scene))}, level 2's at ${marked ? r0(marked.ms) : '-'} in a frame of ` +
          `${first ? `${r0(first.start)} to ${r0(first.end)}` : '-'}`);

  // The save keeps level 1's completion: the preferences in IndexedDB mark it, and a reload opens level 2
  // with the money earned.
  await page.evaluate(() => window.hayride.save());
  const files = await idb(page);
  const prefs = files['prefs.json'] ? JSON.parse(new TextDecoder().decode(new Uint8Array(files['prefs.json']))).ints : {};
  await page.reload();
  await ready(page);
  const reloaded = await state(page);
  check(prefs.completed_level_1 === 1 && prefs.last_completed_level_index === 1 && reloaded.scene === 2 &&
        reloaded.currency === 900,
        'the save keeps level 1 completed: a reload opens level 2 with the money',
        `completed_level_1 ${prefs.completed_level_1}, last completed index ${prefs.last_completed_level_index}, ` +
        `reload: scene ${reloaded.scene}, currency ${reloaded.currency}`);
  await context.close();
});
