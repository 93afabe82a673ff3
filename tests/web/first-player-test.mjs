// A first-time player on a phone: the web build at 390 x 844 with touch, from a fresh data folder.
// Usage: node first-player-test.mjs SITE_DIR [OUTPUT_DIR]
// The drag hint until the first drag, and not again after a reload; a press on an upgrade that cannot
// be paid is answered and buys nothing; the Store button is dead under the settings panel; the card's
// earnings after selling, reloading and clearing the field are the sum of the sales; in landscape a
// drag that starts in a side bar steers and the page asks to turn the phone.
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { check, driver, near, phone, play, ready, run, state, waitFor } from './harness.mjs';

const site = process.argv[2];
const output = process.argv[3] || '.';

// Places on the 390 x 844 screen (CSS pixels): the HUD's top row, the upgrades panel's first buy
// button (the panel rises while the vehicle stands on the pad), and a spot on the field.
const settingsButton = [344, 52], storeButton = [284, 47], capacityBuy = [72, 779];
const close = { Store: [195, 790], Settings: [195, 820] };  // the store's Close button, the settings' backdrop
// Level 1: the upgrades pad, the shed, the gate in the paddock fence, the field's extent.
const pad = [-4, -6], shed = [-4, 6], gateOut = [2.5, 0], gateIn = [-1, 0];
const field = { x: [3.4, 13.4], z: [-7, 7] };

// Sums every rise of the currency seen while polling: the level's sales (nothing is bought here).
function salesCounter() {
  let last = null, sum = 0;
  return { see(s) { if (last !== null && s.currency > last) sum += s.currency - last; last = s.currency; },
           reset(s) { last = s.currency; }, get sum() { return sum; } };
}

await run(site, 'the first player\'s run', async (browser, url) => {
  await mkdir(output, { recursive: true });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.goto(url);
  await ready(page);
  const { steerTo: steer } = await driver(context, page);
  const sales = salesCounter();
  const steerTo = (to, done, ms) => steer(to, (s) => { sales.see(s); return done(s); }, ms);

  // The drag hint: on a fresh level 1 from the first frame, through the start tap, gone after the
  // first drag and after a reload.
  let s = await state(page);
  await writeFile(join(output, 'first-hint.png'), await page.screenshot());
  const fresh = s.dragHint === true;
  await page.touchscreen.tap(195, 600);
  s = await waitFor(page, (t) => t.running === true, 5000);
  const afterTap = s && s.dragHint === true;
  sales.reset(s);
  await steerTo(pad, near(pad, 0.6), 15000);
  const afterDrag = await state(page);
  check(fresh && afterTap && afterDrag.dragHint === false, 'the drag hint shows until the first drag',
        `fresh ${fresh}, after the tap ${afterTap}, after the drag ${afterDrag.dragHint}`);

  // On the pad with no money: a press on a buy button is answered and changes nothing.
  await play(page, 1.2);  // the panel rises
  const before = await state(page);
  await page.touchscreen.tap(...capacityBuy);
  const refused = await waitFor(page, (t) => t.refused > before.refused, 10000);
  await writeFile(join(output, 'first-refused.png'), await page.screenshot());
  await play(page, 0.5);
  const settled = await state(page);
  check(refused !== null && settled.currency === before.currency && settled.currency < 150,
        'a press on an upgrade that cannot be paid is answered and buys nothing',
        `refused ${before.refused} -> ${settled.refused}, currency ${before.currency} -> ${settled.currency}`);

  // The Store button opens the store, but not through the settings panel's backdrop. The waits are
  // in the game's time: a panel opens in half a second of it.
  await play(page, 1);  // the refused row's answer plays out
  const panels = [];
  for (const [what, first] of [['alone', null], ['under the settings', settingsButton]]) {
    if (first) {
      await page.touchscreen.tap(...first);
      panels.push(`settings ${(await waitFor(page, (t) => t.panel === 'Settings', 15000)) ? 'open' : 'not open'}`);
    }
    await page.touchscreen.tap(...storeButton);
    await play(page, 1);
    const open = (await state(page)).panel;
    panels.push(`${what}: ${open}`);
    if (close[open]) await page.touchscreen.tap(...close[open]);
    const shut = await waitFor(page, (t) => t.panel === undefined, 15000);
    panels.push(shut ? 'closed' : 'still open');
    // Through the settings panel the tap lands on its backdrop, which closes it (as a tap beside any
    // panel does); the store stays shut.
    if (first) check(open !== 'Store', 'the Store button does nothing while the settings panel is open', panels.join(', '));
    else check(open !== undefined && open !== 'Settings', 'the Store button opens the store', panels.join(', '));
  }

  // Selling: through the gate to the shed, until the currency has been still for a while.
  const sell = async () => {
    await steerTo(gateOut, near(gateOut, 0.8), 20000);
    await steerTo(gateIn, near(gateIn, 0.8), 10000);
    let t = await steerTo(shed, (x) => x.currency > 0 && !x.cartsFull && near(shed, 1.5)(x), 20000);
    for (let still = 0, end = Date.now() + 30000; still < 1500 && Date.now() < end; still += 250) {
      await play(page, 0.25);
      const next = await state(page);
      sales.see(next);
      if (next.currency !== t.currency) still = -250;
      t = next;
    }
    await steerTo(gateIn, near(gateIn, 0.8), 10000);
    await steerTo(gateOut, near(gateOut, 0.8), 10000);
    return t;
  };
  // Cuts along the passes of the field until it is clear, selling whenever the carts are full; the
  // last crops by the arrow that points at one. Returns the last state.
  const passes = (offset) => {
    const points = [];
    for (let x = field.x[0] + offset, i = 0; x <= field.x[1] + 0.01; x += 2, i++)
      points.push(...(i % 2 ? [[x, field.z[1]], [x, field.z[0]]] : [[x, field.z[0]], [x, field.z[1]]]));
    return points;
  };
  const clear = async (ms) => {
    const end = Date.now() + ms;
    const route = [...passes(0), ...passes(1)];
    let t = await state(page);
    while (t.remaining > 0 && t.running && Date.now() < end) {
      if (t.cartsFull) {
        t = await sell();
        continue;
      }
      const to = t.pointer || route.shift() || [field.x[0] + Math.random() * 10, field.z[0] + Math.random() * 14];
      t = await steerTo(to, (x) => x.cartsFull || !x.running || near(to, 0.6)(x) ||
                                     (t.pointer && (!x.pointer || x.pointer[0] !== to[0] || x.pointer[1] !== to[1])), 15000);
    }
    return t;
  };

  // Sell a first load, reload (the page hides and saves), then clear the field and finish.
  await steerTo(gateOut, near(gateOut, 0.8), 15000);
  await steerTo([field.x[0], field.z[0]], near([field.x[0], field.z[0]], 0.8), 15000);
  await steerTo([field.x[0], field.z[1]], (x) => x.cartsFull || near([field.x[0], field.z[1]], 0.8)(x), 15000);
  const firstSale = await sell();
  await page.reload();
  await ready(page);
  const reloaded = await state(page);
  check(firstSale.currency > 0 && reloaded.earnings === sales.sum && reloaded.currency === firstSale.currency &&
        reloaded.dragHint === false,
        'a reload keeps the level\'s earnings and the currency, and no drag hint',
        `sales $${sales.sum}, earnings ${reloaded.earnings}, currency ${firstSale.currency} -> ${reloaded.currency}, ` +
        `hint ${reloaded.dragHint}`);
  await page.touchscreen.tap(195, 600);
  sales.reset(await waitFor(page, (t) => t.running === true, 5000));
  const started = Date.now();
  let last = await clear(420000);
  if (last.running) last = await sell();  // the level ends with the sale of its last bales
  const card = await waitFor(page, (t) => t.card !== undefined, 20000);
  await play(page, 2.5);  // the amount counts up
  const done = await state(page);
  await writeFile(join(output, 'first-card.png'), await page.screenshot());
  const money = '$' + sales.sum.toLocaleString('en-US');
  check(card !== null && done.card === money && done.earnings === sales.sum,
        'the completion card shows the sum of every sale, over the reload',
        `${last.remaining} crops left after ${Math.round((Date.now() - started) / 1000)} s; card ${done.card}, ` +
        `earnings ${done.earnings}, sales ${money}`);
  await context.close();

  // Landscape on a phone: the page asks to turn it, and a drag that starts in either side bar steers
  // as one from the game's nearest edge. Each side from a fresh page, so that where the other row left
  // the vehicle (on the pad under its panel, in the shed) plays no part.
  for (const [name, dx] of [['left', 1], ['right', -1]]) {
    const wide = await browser.newContext({ ...phone, viewport: { width: 844, height: 390 } });
    const side = await wide.newPage();
    await side.goto(url);
    await ready(side);
    const box = await side.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      const turn = document.getElementById('turn');
      return { left: r.left, right: r.right, turn: getComputedStyle(turn).display !== 'none' ? turn.textContent : '' };
    });
    if (name === 'left') check(/upright/.test(box.turn), 'a phone on its side is asked to turn upright', `"${box.turn}"`);
    await side.touchscreen.tap(422, 300);
    await waitFor(side, (t) => t.running === true, 5000);
    await play(side, 0.5);
    const { touch: press } = await driver(wide, side);
    const x = name === 'left' ? box.left / 2 : (box.right + 844) / 2;
    const from = await state(side);
    await press('touchStart', x, 300);
    for (let i = 1; i <= 8; i++) await press('touchMove', x + dx * i * 6, 300 - i * 4);
    await play(side, 1);
    const during = await state(side);
    await press('touchEnd');
    const moved = Math.hypot(during.vehicle.position[0] - from.vehicle.position[0],
                             during.vehicle.position[2] - from.vehicle.position[2]);
    check(moved > 1 && Math.hypot(...during.joystick) > 0.5 && Math.sign(during.joystick[0]) === dx,
          `a drag that starts in the ${name} side bar steers`,
          `joystick ${during.joystick.map((v) => v.toFixed(2))}, moved ${moved.toFixed(2)}`);
    if (name === 'right') await writeFile(join(output, 'first-landscape.png'), await side.screenshot());
    await wide.close();
  }
});
