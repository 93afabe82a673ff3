// Browser tests of the page's storage: the copy of the data folder in local storage when local
// storage is nearly full, a failing IndexedDB write, a second tab of the game, and the preferences
// lost from IndexedDB. Usage: node storage-test.mjs SITE_DIR [OUTPUT_DIR]
// Prints one line per check; exit status 1 on a failure.
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { check, distance, driver, harvestAndSell, near, phone, ready, run, state, waitFor } from './harness.mjs';

const site = process.argv[2];
const output = process.argv[3] || '.';

// The data folder's entries in IndexedDB (the page keeps /data in the database "/data", one record
// per path): list them ({name: {bytes, mtime}}), put files of given sizes, or delete some.
const idb = (page, action, files = {}) => page.evaluate(([action, files]) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result, t = db.transaction('FILE_DATA', 'readwrite'), store = t.objectStore('FILE_DATA');
    const listed = {};
    if (action === 'put') {
      for (const [name, bytes] of Object.entries(files))
        store.put({ timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes).fill(65) }, '/data/' + name);
    } else if (action === 'delete') {
      for (const name of files) store.delete('/data/' + name);
    } else {
      store.openCursor().onsuccess = (e) => {
        const c = e.target.result;
        if (!c) return;
        listed[c.key.replace('/data/', '')] = { bytes: c.value.contents?.length, mtime: c.value.timestamp.getTime() };
        c.continue();
      };
    }
    t.oncomplete = () => { db.close(); resolve(listed); };
    t.onabort = () => { db.close(); reject(t.error); };
  };
}), [action, files]);

// Fills local storage to the brim with filler entries, then frees about `room` characters (a
// character takes two bytes of its quota). Returns the characters of filler kept.
const fillLocalStorage = (page, room) => page.evaluate((room) => {
  let i = 0, kept = 0;
  for (const n of [1 << 20, 1 << 16, 1 << 12, 1 << 8, 16]) {
    const s = 'x'.repeat(n);
    for (;;) {
      try {
        localStorage.setItem('filler-' + i, s);
      } catch {
        break;
      }
      i++;
      kept += n;
    }
  }
  for (let freed = 0; freed < room && i > 0;) {
    const n = localStorage.getItem('filler-' + --i).length;
    localStorage.removeItem('filler-' + i);
    freed += n;
    kept -= n;
  }
  return kept;
}, room);
const clearFiller = (page) => page.evaluate(() => {
  for (const k of Object.keys(localStorage)) if (k.startsWith('filler-')) localStorage.removeItem(k);
});
const stashKeys = (page) => page.evaluate(() => Object.keys(localStorage).filter((k) => !k.startsWith('filler-')).sort());
// What local storage held (besides filler) when the page began to load: the copy a start takes.
const keepStashAtStart = () => {
  window.hayrideTestStashAtStart = Object.keys(localStorage).filter((k) => !k.startsWith('filler-')).sort();
};

// Hides and shows the page as a phone's tab switch does (pagehide, then pageshow): the game saves
// and keeps its copy in local storage.
const hideAndShow = (page) => page.evaluate(() => {
  window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
  window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: false }));
});

// Settles the promise in the page within ms: 'resolved', 'rejected: <message>' or 'pending'.
const settle = (page, call, ms) => page.evaluate(([call, ms]) => Promise.race([
  window.hayride[call]().then(() => 'resolved', (e) => 'rejected: ' + (e && e.message)),
  new Promise((resolve) => setTimeout(() => resolve('pending'), ms))]), [call, ms]);

const message = (page) => page.evaluate(() => {
  const box = document.getElementById('message');
  return getComputedStyle(box).display === 'none' ? '' : document.getElementById('message-text').textContent;
});

async function start(page, url) {
  await page.goto(url);
  await ready(page);
  await page.touchscreen.tap(195, 600);
  return waitFor(page, (t) => t.running === true, 5000);
}

// A second tab of the game in the same browser: it says the game is open in another tab, loads no
// module and touches no storage until the first tab closes; then it starts with the first tab's data
// (its vehicle where the first tab left it). Returns the second page, playing.
async function secondTab(context, first, url, label, picture) {
  const played = await state(first);
  const second = await context.newPage();
  const loaded = [];
  second.on('request', (r) => { if (/hayride\.(js|wasm|data)$/.test(r.url())) loaded.push(r.url()); });
  await second.goto(url);
  await second.waitForTimeout(1500);
  const text = await message(second);
  const idle = await second.evaluate(() => typeof window.hayride === 'undefined');
  if (picture) await writeFile(join(output, picture), await second.screenshot());
  check(/open in another tab/i.test(text) && idle && loaded.length === 0,
        `${label}: a second tab says the game is open in another tab and does not start`,
        `"${text}", module ${idle ? 'not ' : ''}started, ${loaded.length} module files fetched`);
  await first.close();
  const started = await ready(second).then(() => true, () => false);
  const after = started ? await state(second) : {};
  const moved = Math.hypot(played.vehicle.position[0], played.vehicle.position[2]);
  check(started && moved > 1 && distance(after, played) < 0.5 && after.currency === played.currency &&
        (await message(second)) === '',
        `${label}: once the first tab closes the second one starts with its data`,
        started ? `vehicle at ${played.vehicle.position.map((v) => v.toFixed(1))} -> ` +
                `${after.vehicle.position.map((v) => v.toFixed(1))}, currency ${played.currency} -> ${after.currency}`
              : 'it never started');
  return second;
}

await run(site, 'the browser run', async (browser, url) => {
  await mkdir(output, { recursive: true });

  // Local storage nearly full. The data folder also holds a damaged file set aside and a rotated
  // analytics log, too big for what is left; local storage holds stale copies: an older build's copy
  // of the whole folder and one of the analytics log. The game is played, driven to a new place and
  // reloaded (the reload's IndexedDB write is dropped): the copy of the save and the preferences
  // alone fits once the stale copies are gone.
  const context = await browser.newContext(phone);
  await context.addInitScript(keepStashAtStart);
  let page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url + 'no-game');
  await idb(page, 'put', { 'save.sav.corrupt-20240102T030405Z': 300000, 'analytics.1.jsonl': 200000 });
  await start(page, url);
  const { steerTo } = await driver(context, page);
  const sold = await harvestAndSell(page, steerTo);
  const left = await steerTo([2, 0], near([2, 0], 0.8), 15000);
  await page.waitForTimeout(500);
  const played = await state(page);
  await page.evaluate(() => {
    localStorage.setItem('hayride-data-folder', JSON.stringify({ 'prefs.json': { mtime: 1, data: 'x'.repeat(20000) } }));
    localStorage.setItem('hayride-data/analytics.jsonl', JSON.stringify({ mtime: 1, data: 'x'.repeat(20000) }));
  });
  const filler = await fillLocalStorage(page, 1000);
  await page.reload();
  await ready(page);
  const back = await state(page);
  const kept = await page.evaluate(() => window.hayrideTestStashAtStart);
  check(sold.currency > 0 && distance(left, sold) > 1 && distance(back, played) < 0.5 &&
        back.currency === played.currency && back.storage === undefined,
        'with local storage nearly full a reload keeps the progress',
        `${filler} characters of filler, sold for ${sold.currency} at ` +
        `${sold.vehicle.position.map((v) => v.toFixed(1))}, left at ${left.vehicle.position.map((v) => v.toFixed(1))}, ` +
        `currency ${played.currency} -> ${back.currency}, drift ${distance(back, played).toFixed(2)}, storage ` +
        `${JSON.stringify(back.storage)}`);
  check(kept.join() === 'hayride-data/prefs.json,hayride-data/save.sav',
        'the copy holds the save and the preferences alone, stale copies pruned', kept.join(', '));

  // No room at all: the copy fails, the state says so and the console has one line for it however
  // often the page is hidden; once there is room again the copy is kept and the report cleared.
  await page.touchscreen.tap(195, 600);
  await page.evaluate(() => Object.keys(localStorage).forEach((k) => localStorage.removeItem(k)));
  await fillLocalStorage(page, 0);
  errors.length = 0;
  await hideAndShow(page);
  await hideAndShow(page);
  const full = await state(page);
  const lines = errors.filter((e) => /local storage/i.test(e));
  await clearFiller(page);
  await hideAndShow(page);
  const roomy = await state(page);
  check(/full|quota/i.test(full.storage?.stash || '') && lines.length === 1 && roomy.storage === undefined &&
        (await stashKeys(page)).length === 2,
        'a full local storage is reported once, in the state and the console, and clears with room',
        `state ${JSON.stringify(full.storage)}, ${lines.length} console lines (${lines.join(' | ')}), then ` +
        `${JSON.stringify(roomy.storage)}`);

  // A second tab of the game (the page holds a lock on the data folder while it runs).
  page = await secondTab(context, page, url, 'locks', 'second-tab.png');

  // The preferences lost from IndexedDB and from the copy in local storage: the save alone brings
  // the progress back (the level progress it mirrors rebuilds the preferences).
  await page.evaluate(() => window.hayride.save());
  const saved = await state(page);
  await page.goto(url + 'no-game');
  await idb(page, 'delete', ['prefs.json']);
  await page.evaluate(() => localStorage.removeItem('hayride-data/prefs.json'));
  await page.goto(url);
  await ready(page);
  const rebuilt = await state(page);
  check(saved.currency > 0 && rebuilt.currency === saved.currency,
        'the preferences deleted from IndexedDB, a reload keeps the currency',
        `currency ${saved.currency} -> ${rebuilt.currency}`);
  await context.close();

  // Without the lock API (a page served to a phone over plain http has none) the tabs still agree,
  // over a broadcast channel.
  const plain = await browser.newContext(phone);
  await plain.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
  const alone = await plain.newPage();
  await start(alone, url);
  await (await driver(plain, alone)).steerTo([5, -3], near([5, -3], 0.8), 10000);
  await secondTab(plain, alone, url, 'channel');
  await plain.close();

  // IndexedDB refuses writes (its quota exhausted: every write seems to succeed, the commit aborts).
  // A save settles with the error, the state and the page show it, a later save is not held up, and
  // once there is room again a save stores the data.
  const quota = await browser.newContext(phone);
  await quota.addInitScript(() => {
    const put = IDBObjectStore.prototype.put, full = new WeakSet();
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args), t = this.transaction;
      if (window.hayrideTestQuotaFull && !full.has(t)) {
        full.add(t);
        Object.defineProperty(t, 'error', { get: () => new DOMException('The quota has been exceeded.', 'QuotaExceededError') });
        request.addEventListener('success', () => t.abort());
      }
      return request;
    };
    // Asked for by the test: the page's first opening of IndexedDB fails.
    if (sessionStorage.getItem('hayrideTestUnreadable')) {
      sessionStorage.removeItem('hayrideTestUnreadable');
      const open = IDBFactory.prototype.open;
      let first = true;
      IDBFactory.prototype.open = function (...args) {
        if (!first) return open.apply(this, args);
        first = false;
        throw new DOMException('The database cannot be opened.', 'UnknownError');
      };
    }
  });
  const full2 = await quota.newPage();
  const quotaErrors = [];
  full2.on('console', (m) => { if (m.type() === 'error') quotaErrors.push(m.text()); });
  await start(full2, url);
  await settle(full2, 'save', 10000);
  const stored = (await idb(full2, 'list'))['save.sav'];
  await full2.evaluate(() => { window.hayrideTestQuotaFull = true; });
  const first = await settle(full2, 'save', 10000);
  const second = await settle(full2, 'save', 10000);
  const failing = await state(full2);
  const notice = await full2.evaluate(() => {
    const n = document.getElementById('storage-notice');
    return n && getComputedStyle(n).display !== 'none' ? n.textContent : '';
  });
  await writeFile(join(output, 'storage-full.png'), await full2.screenshot());
  const unchanged = (await idb(full2, 'list'))['save.sav'];
  check(/^rejected: .*quota/i.test(first) && /^rejected/.test(second) && /quota/i.test(failing.storage?.sync || '') &&
        notice !== '' && unchanged.mtime === stored.mtime &&
        quotaErrors.filter((e) => /IndexedDB/.test(e)).length === 1,
        'with IndexedDB full a save settles with the error, reported once, and the next one runs',
        `${first}; ${second}; state ${JSON.stringify(failing.storage)}; notice "${notice}"; ` +
        `${quotaErrors.length} console errors`);
  await full2.evaluate(() => { window.hayrideTestQuotaFull = false; });
  const third = await settle(full2, 'save', 10000);
  const recovered = await state(full2);
  const now = (await idb(full2, 'list'))['save.sav'];
  const cleared = await full2.evaluate(() => {
    const n = document.getElementById('storage-notice');
    return n !== null && getComputedStyle(n).display === 'none';
  });
  check(third === 'resolved' && recovered.storage === undefined && now.mtime > stored.mtime && cleared,
        'with room again the next save is stored in IndexedDB',
        `${third}; state ${JSON.stringify(recovered.storage)}; save.sav ${stored.mtime} -> ${now.mtime}`);

  // IndexedDB cannot be read at the start: what it holds may be the player's progress, so the page
  // writes over neither it nor the copy in local storage (which the game started from), and says so.
  await full2.evaluate(() => sessionStorage.setItem('hayrideTestUnreadable', '1'));
  await full2.reload();
  await ready(full2);
  const unread = await state(full2);
  const held = (await idb(full2, 'list'))['save.sav'];
  const copy = () => full2.evaluate(() => localStorage.getItem('hayride-data/save.sav'));
  const copied = await copy();
  const refused = await settle(full2, 'save', 10000);
  await hideAndShow(full2);
  const untouched = (await idb(full2, 'list'))['save.sav'];
  const said = await full2.evaluate(() => document.getElementById('storage-notice').textContent);
  check(/cannot read/.test(unread.storage?.sync || '') && /^rejected/.test(refused) && untouched.mtime === held.mtime &&
        copied !== null && (await copy()) === copied && /could not be read/.test(said),
        'IndexedDB unreadable at the start: nothing is written over it or over the copy',
        `state ${JSON.stringify(unread.storage)}; ${refused}; save.sav ${held.mtime} -> ${untouched.mtime}; copy ` +
        `${copied === null ? 'missing' : (await copy()) === copied ? 'kept' : 'written over'}; notice "${said}"`);
  await quota.close();
});
