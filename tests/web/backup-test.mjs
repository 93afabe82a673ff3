// Browser test of the settings panel's Progress row: progress earned on level 1 (a sale, the sound
// switched off) is backed up as a downloaded file; the site's storage is cleared; a foreign and a
// damaged file are refused with the row's line and change nothing; the backup restored brings the
// currency, the level's field and the setting back (the replaced state kept aside in IndexedDB), and
// a reload keeps them. Usage: node backup-test.mjs SITE_DIR [OUTPUT_DIR]
// Prints one line per check; exit status 1 on a failure.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { check, distance, driver, harvestAndSell, phone, ready, run, state, waitFor } from './harness.mjs';

const site = process.argv[2];
const output = process.argv[3] || '.';

// Places on the 390 x 844 phone (CSS pixels): the settings button, and in the open settings panel
// the sound switch and the Progress row's buttons.
const settingsButton = [344, 52], soundSwitch = [283, 382], backUp = [121, 645], restore = [269, 645];

// The data folder's entries in IndexedDB (the page keeps /data in the database "/data", one record
// per path): {name: {mtime, text}}, text for the preferences file only.
const listData = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open('/data', 21);
  open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result, t = db.transaction('FILE_DATA', 'readonly'), listed = {};
    t.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
      const c = e.target.result;
      if (!c) return;
      const name = c.key.replace('/data/', '');
      listed[name] = { mtime: c.value.timestamp.getTime() };
      if (name === 'prefs.json' && c.value.contents) listed[name].text = new TextDecoder().decode(c.value.contents);
      c.continue();
    };
    t.oncomplete = () => { db.close(); resolve(listed); };
    t.onabort = () => { db.close(); reject(t.error); };
  };
}));
const asideNames = (listed) => Object.keys(listed).filter((n) => n.includes('.replaced-')).sort();

async function start(page, url) {
  await page.goto(url);
  await ready(page);
  await page.touchscreen.tap(195, 600);
  return waitFor(page, (t) => t.running === true, 5000);
}
async function openSettings(page) {
  await page.touchscreen.tap(...settingsButton);
  return waitFor(page, (t) => t.panel === 'Settings', 3000);
}
// Taps Restore and answers the file picker with file ({name, mimeType, buffer}); false when no
// picker opened.
async function restoreWith(page, file) {
  const chooser = page.waitForEvent('filechooser', { timeout: 5000 }).catch(() => null);
  await page.touchscreen.tap(...restore);
  const picker = await chooser;
  if (!picker) return false;
  await picker.setFiles(file);
  return true;
}

await run(site, 'the backup run', async (browser, url) => {
  await mkdir(output, { recursive: true });
  const context = await browser.newContext({ ...phone, acceptDownloads: true });
  let page = await context.newPage();
  const errors = [];
  const watch = (p) => p.on('pageerror', (e) => errors.push(String(e)));
  watch(page);

  // Progress on level 1: a sale, the sound switched off (a preference), then Back up.
  await start(page, url);
  const { steerTo } = await driver(context, page);
  await harvestAndSell(page, steerTo);
  check((await openSettings(page)) !== null, 'the settings panel opens');
  await page.touchscreen.tap(...soundSwitch);
  await page.waitForTimeout(300);
  const download = page.waitForEvent('download', { timeout: 5000 }).catch(() => null);
  await page.touchscreen.tap(...backUp);
  const got = await download;
  const backupFile = join(output, 'backup.json');
  if (got) await got.saveAs(backupFile);
  const backed = await waitFor(page, (t) => /Backed up/.test(t.progress || ''), 3000) || (await state(page));
  await writeFile(join(output, 'settings-progress.png'), await page.screenshot());
  const text = got ? await readFile(backupFile, 'utf8') : '';
  let doc = {}, prefs = {};
  try {
    doc = JSON.parse(text);
    prefs = JSON.parse(Buffer.from(doc.files['prefs.json'].base64, 'base64').toString());
  } catch {}
  check(got !== null && /^hayride-backup-\d{4}-\d\d-\d\d\.json$/.test(got.suggestedFilename()) &&
        doc.format === 'hayride-backup' && doc.files?.['save.sav']?.size > 0 && prefs.ints?.sound_settings === 0 &&
        backed.currency > 0,
        'Back up downloads one file holding the save and the preferences',
        `${got ? got.suggestedFilename() : 'no download'}, ${text.length} bytes, save ` +
        `${doc.files?.['save.sav']?.size} bytes, sound_settings ${prefs.ints?.sound_settings}, line "${backed.progress}", ` +
        `currency ${backed.currency}, ${backed.remaining} crops standing`);

  // The site's storage cleared (IndexedDB, local storage, the offline worker's caches): a fresh game.
  await page.close();
  page = await context.newPage();
  watch(page);
  await page.goto(url + 'no-game');
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: url.replace(/\/$/, ''), storageTypes: 'all' });
  await start(page, url);
  const fresh = await state(page);
  check(fresh.currency !== backed.currency && fresh.remaining > backed.remaining,
        'with the storage cleared the game starts afresh',
        `currency ${fresh.currency}, ${fresh.remaining} crops standing`);

  // A foreign file and a damaged backup (one character of the save's data changed) are refused with
  // a line on the row; nothing changes, nothing is kept aside, the level plays on.
  await page.evaluate(() => window.hayride.save());
  const before = await listData(page);
  await openSettings(page);
  const at = text.indexOf('"base64":"') + 10;
  const damaged = text.slice(0, at) + (text[at] === 'A' ? 'B' : 'A') + text.slice(at + 1);
  for (const [what, file, line] of [
    ['a picture', { name: 'photo.png', mimeType: 'image/png', buffer: Buffer.from('\x89PNG\r\n\x1a\n', 'latin1') },
     /not a Hay Ride backup/],
    ['a damaged backup', { name: 'backup.json', mimeType: 'application/json', buffer: Buffer.from(damaged) },
     /damaged/]]) {
    const picked = await restoreWith(page, file);
    const told = await waitFor(page, (t) => line.test(t.progress || ''), 3000);
    await page.waitForTimeout(500);
    const after = await state(page);
    await page.evaluate(() => window.hayride.save());
    const listed = await listData(page);
    check(picked && told !== null && /Nothing was changed/.test(told.progress) && after.scene === 1 &&
          after.panel === 'Settings' && after.currency === fresh.currency && asideNames(listed).length === 0 &&
          listed['prefs.json']?.text === before['prefs.json']?.text,
          `${what} is refused with a line for the player and changes nothing`,
          `${picked ? 'picked' : 'no file picker'}, line "${after.progress}", scene ${after.scene}, currency ` +
          `${after.currency}, kept aside: ${asideNames(listed).join(', ') || 'none'}`);
  }

  // The backup restored: the game restarts from the loader with the backed-up progress; the state
  // it replaced is kept aside.
  const picked = await restoreWith(page, backupFile);
  const loader = await waitFor(page, (t) => t.scene === 0, 5000);
  const back = await waitFor(page, (t) => t.scene === 1 && t.vehicle !== undefined, 20000);
  await page.evaluate(() => window.hayride.save()).catch(() => {});
  const listed = await listData(page);
  const restoredPrefs = JSON.parse(listed['prefs.json']?.text || '{}');
  check(picked && loader !== null && back !== null && back.currency === backed.currency &&
        back.remaining === backed.remaining && distance(back, backed) < 0.5,
        'the backup restored brings back the currency and the level as they were',
        `${picked ? 'picked' : 'no file picker'}, loader ${loader ? 'shown' : 'not shown'}, currency ` +
        `${fresh.currency} -> ${back?.currency} (backed up ${backed.currency}), crops standing ` +
        `${back?.remaining} (backed up ${backed.remaining}), vehicle ${back ? distance(back, backed).toFixed(2) : '-'} from its place`);
  check(restoredPrefs.ints?.sound_settings === 0 &&
        ['prefs.json.replaced-', 'save.sav.replaced-'].every((p) => asideNames(listed).some((n) => n.startsWith(p))),
        'the preferences come back, and the replaced save and preferences are kept aside',
        `sound_settings ${restoredPrefs.ints?.sound_settings}, kept aside: ${asideNames(listed).join(', ')}`);

  await page.reload();
  await ready(page);
  const reloaded = await state(page);
  check(reloaded.currency === backed.currency && reloaded.remaining === backed.remaining,
        'a reload keeps the restored progress', `currency ${reloaded.currency}, ${reloaded.remaining} crops standing`);
  check(errors.length === 0, 'no page errors', errors.join(' | '));
  await context.close();
});
