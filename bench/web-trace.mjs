// Records a devtools trace of the web build in Debian's headless chromium (the browser tests'
// playwright-core, a 412 x 823 phone at 1.75 pixels per CSS pixel, software WebGL) and prints the
// renderer's main-thread tasks over 50 ms: when each starts, how long it takes and the trace events
// that fill it (a game frame, a commit waiting for the GPU's read-back, a start-up step).
// Usage: node bench/web-trace.mjs URL [SECONDS] [TRACE.json]   (serve the site with scripts/serve.py)
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';

const require = createRequire(fileURLToPath(new URL('../tests/web/', import.meta.url)));
const { chromium } = require('playwright-core');
const [url, seconds = '12', out = '/tmp/hayride-trace.json'] = process.argv.slice(2);
if (!url) throw new Error('usage: node bench/web-trace.mjs URL [SECONDS] [TRACE.json]');

const args = ['--enable-unsafe-swiftshader', '--disable-background-networking', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
const context = await browser.newContext({ viewport: { width: 412, height: 823 }, deviceScaleFactor: 1.75,
                                           isMobile: true, hasTouch: true });
const page = await context.newPage();
await browser.startTracing(page, { path: out, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8.execute', 'gpu', 'cc', 'blink'] });
await page.goto(url);
await page.waitForTimeout(Number(seconds) * 1000);
await browser.stopTracing();
await browser.close();

const trace = JSON.parse(await readFile(out, 'utf8'));
const events = trace.traceEvents || trace;
const threads = new Map();
for (const e of events)
  if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
const own = new Map();  // thread -> complete events, by start
for (const e of events) {
  if (e.ph !== 'X' || threads.get(`${e.pid}:${e.tid}`) !== 'CrRendererMain') continue;
  const key = `${e.pid}:${e.tid}`;
  if (!own.has(key)) own.set(key, []);
  own.get(key).push(e);
}
const [main] = [...own.values()].sort((a, b) => b.length - a.length);
main.sort((a, b) => a.ts - b.ts);
const tasks = main.filter((e) => e.name === 'RunTask');
const t0 = tasks[0].ts;
const long = tasks.filter((e) => e.dur > 50000);
const total = tasks.reduce((sum, e) => sum + e.dur, 0) / 1000;
console.log(`${tasks.length} main-thread tasks in ${seconds} s, busy ${total.toFixed(0)} ms; ${long.length} over 50 ms ` +
            `(blocking ${long.reduce((sum, e) => sum + e.dur / 1000 - 50, 0).toFixed(0)} ms, unthrottled)`);
for (const task of long) {
  const inside = new Map();
  for (const e of main)
    if (e !== task && e.ts >= task.ts && e.ts + (e.dur || 0) <= task.ts + task.dur && !/RunTask/.test(e.name))
      inside.set(e.name, (inside.get(e.name) || 0) + (e.dur || 0) / 1000);
  const top = [...inside].sort((a, b) => b[1] - a[1]).slice(0, 5).map(([n, ms]) => `${n} ${ms.toFixed(0)}`);
  console.log(`  at ${((task.ts - t0) / 1000).toFixed(0).padStart(6)} ms: ${(task.dur / 1000).toFixed(0).padStart(4)} ms  ${top.join(', ')}`);
}
