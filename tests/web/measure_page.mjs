// Measures the web page (figures, not tests): the size of what a browser
// downloads, raw and compressed, against the budget of 250 KB (gzip) for the
// program and scripts; the time from opening the page to the demo waiting
// for its first command (the title's hold of a second included, and apart); the time from the Enter of each walkthrough
// command to the reply drawn; and the script time spent while the game waits.
// Usage: node measure_page.mjs [RUNS] (build/web must be built).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { browserFlags, findChromium, servePage } from './page_server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.resolve(root, process.env.FABLEMOOR_WEB ?? 'build/web');
const runs = Number(process.argv[2] ?? 5);
const walkthrough = fs.readFileSync(path.join(root, 'adventures/demo.walkthrough'), 'utf8')
  .split('\n').filter((line) => line !== '');

const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

console.log('file                   raw        gzip -9    brotli');
let program = { raw: 0, gzip: 0, brotli: 0 };
for (const file of ['fablemoor.wasm', 'fablemoor.js', 'fablemoor-page.js', 'fablemoor-sw.js',
                    'fablemoor.css', 'index.html', 'fablemoor.webmanifest', 'icon.svg', 'icon-192.png',
                    'icon-512.png', 'DEMO.ADV']) {
  const bytes = fs.readFileSync(path.join(webDir, file));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  const brotli = zlib.brotliCompressSync(bytes).length;
  console.log(`${file.padEnd(22)} ${kb(bytes.length).padEnd(10)} ${kb(gzip).padEnd(10)} ${kb(brotli)}`);
  if (file.endsWith('.wasm') || file.endsWith('.js')) {
    program = { raw: program.raw + bytes.length, gzip: program.gzip + gzip,
                brotli: program.brotli + brotli };
  }
}
console.log(`${'wasm + scripts'.padEnd(22)} ${kb(program.raw).padEnd(10)} ${kb(program.gzip).padEnd(10)} ${kb(program.brotli)}` +
            `  (budget 250 KB gzip: ${program.gzip <= 250 * 1024 ? 'within' : 'OVER'})`);

const server = await servePage(webDir);
const url = `http://127.0.0.1:${server.address().port}/?seed=1`;
const browser = await chromium.launch({ executablePath: findChromium(), args: browserFlags });

const loads = [];
const titles = [];
for (let run = 0; run < runs; ++run) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.fablemoor.waiting);
  loads.push(await page.evaluate(() => window.fablemoor.firstWait));
  titles.push(await page.evaluate(() => window.fablemoor.titleAt));
  await context.close();
}
console.log(`page opened to the demo waiting for a command (${runs} fresh browser contexts): ` +
            `median ${ms(median(loads))}, max ${ms(Math.max(...loads))}; ` +
            `to the title drawn: median ${ms(median(titles))}`);

const context = await browser.newContext();
const page = await context.newPage();
await page.goto(url);
await page.waitForFunction(() => window.fablemoor.waiting);
const replies = [];
for (const line of walkthrough) {
  await page.keyboard.type(line);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.fablemoor.waiting);
  replies.push(await page.evaluate(() => window.fablemoor.presentAt - window.fablemoor.keyAt));
}
console.log(`Enter to the reply drawn (${replies.length} walkthrough commands): ` +
            `median ${ms(median(replies))}, max ${ms(Math.max(...replies))} (one frame: 16.7 ms)`);

await page.goto(url);
await page.waitForFunction(() => window.fablemoor.waiting);
const session = await context.newCDPSession(page);
await session.send('Performance.enable');
const metric = async (name) =>
  (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
const [script0, task0] = [await metric('ScriptDuration'), await metric('TaskDuration')];
await page.waitForTimeout(3000);
const [script1, task1] = [await metric('ScriptDuration'), await metric('TaskDuration')];
console.log(`3 s waiting for a key: script ${ms((script1 - script0) * 1000)}, ` +
            `all main-thread tasks ${ms((task1 - task0) * 1000)} (the cursor's blinking included)`);

await browser.close();
server.close();
