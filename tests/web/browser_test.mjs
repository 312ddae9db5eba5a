// The player's web page in a real browser (Chromium, headless): the demo
// walkthrough typed key by key reaches the screens plain mode shows for the
// same commands, and so do a death with resurrection, the history and the hot
// keys; SAVE survives a page reload; saved games go out and come back as the
// terminal player's files; adventures open from a file, a drop and a URL.
//
// Environment: FABLEMOOR_WEB (the built page, default build/web),
// FABLEMOOR_NATIVE (the native build, default build/release), CHROMIUM (the
// browser, default: chromium on PATH), FABLEMOOR_ARTEFACTS (where the final
// screenshot goes, default build/web-test).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { browserFlags, findChromium, servePage } from './page_server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.resolve(root, process.env.FABLEMOOR_WEB ?? 'build/web');
const nativeDir = path.resolve(root, process.env.FABLEMOOR_NATIVE ?? 'build/release');
const artefacts = path.resolve(root, process.env.FABLEMOOR_ARTEFACTS ?? 'build/web-test');
const player = path.join(nativeDir, 'fablemoor');
const packer = path.join(nativeDir, 'fablemoor-db');
const demo = path.join(nativeDir, 'adventures/DEMO');
const walkthrough = fs.readFileSync(path.join(root, 'adventures/demo.walkthrough'), 'utf8')
  .split('\n').filter((line) => line !== '');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'fablemoor-web-'));
const extraDir = path.join(scratch, 'extra');
let server;
let base;
let otherServer;
let otherBase;
let browser;

// Answers that no adventure can be: one that says it is too large, and one
// that never ends while the page reads it (the server stops after 512 MB or
// when the page hangs up), with the bytes it sent so far.
const endless = { sent: 0 };
const unfitAnswers = {
  '/huge.ADV': (request, response) => {
    response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 10000000 });
    response.write(Buffer.alloc(65536, 0x41));
  },
  '/endless.ADV': (request, response) => {
    response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store' });
    const chunk = Buffer.alloc(65536, 0x41);
    endless.sent = 0;
    const pump = () => {
      while (endless.sent < 512 * 1024 * 1024 && !response.destroyed) {
        endless.sent += chunk.length;
        if (!response.write(chunk)) {
          response.once('drain', pump);
          return;
        }
      }
      response.end();
    };
    pump();
  },
};

before(async () => {
  for (const file of ['index.html', 'fablemoor.js', 'fablemoor.wasm', 'DEMO.ADV']) {
    assert.ok(fs.existsSync(path.join(webDir, file)), `${file} is missing in ${webDir}`);
  }
  assert.ok(fs.existsSync(player), `the native player is missing: ${player}`);
  fs.mkdirSync(extraDir);
  fs.mkdirSync(artefacts, { recursive: true });
  // The demo under another title and another scramble constant, which the
  // page must find itself.
  const source = path.join(scratch, 'crowtor.fab');
  fs.writeFileSync(source, fs.readFileSync(path.join(root, 'adventures/demo.fab'), 'utf8')
    .replace('text: THE BEACON OF CROW TOR', 'text: THE BEACON RELIT'));
  const packed = spawnSync(packer, ['pack', source, '--key', '200',
                                    '-o', path.join(extraDir, 'CROWTOR.ADV')], { encoding: 'utf8' });
  assert.equal(packed.status, 0, packed.stderr);
  server = await servePage(webDir, { '/extra/': extraDir }, { answers: unfitAnswers });
  base = `http://127.0.0.1:${server.address().port}/`;
  // Another site, which lets every page read its files.
  otherServer = await servePage(webDir, { '/extra/': extraDir },
                                { headers: { 'Access-Control-Allow-Origin': '*' } });
  otherBase = `http://127.0.0.1:${otherServer.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: browserFlags,
  });
});

after(async () => {
  await browser?.close();
  for (const each of [server, otherServer]) {
    each?.closeAllConnections();
    each?.close();
  }
  fs.rmSync(scratch, { recursive: true, force: true });
});

// What plain mode prints for `lines` typed into a new game, as lines.
function plainLines(lines, { adventure = demo, cwd = scratch, keyAuto = false } = {}) {
  const args = ['--plain', '--seed', '1', ...(keyAuto ? ['--key', 'auto'] : []), adventure];
  const run = spawnSync(player, args, { cwd, input: lines.map((l) => `${l}\n`).join(''),
                                        encoding: 'latin1' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.split('\n');
}

async function openPage(context, query = '?seed=1') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(base + query);
  await waitForGame(page);
  return page;
}

// Until the game waits for a key with every typed key taken.
async function waitForGame(page) {
  await page.waitForFunction(() => window.fablemoor.waiting, null, { timeout: 15000 });
}

async function typeLines(page, lines) {
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  await waitForGame(page);
}

async function screenState(page) {
  return page.evaluate(() => ({
    rows: [...document.querySelectorAll('#screen .row')].map((row) => row.textContent),
    cursorRow: Number(document.getElementById('screen').dataset.cursorRow),
  }));
}

// The rows from the top to the cursor are the last lines plain mode printed
// for the same commands, and the rows below are blank.
async function assertScreenMatchesPlain(page, plain, where) {
  const { rows, cursorRow } = await screenState(page);
  const shown = rows.map((row) => row.trimEnd());
  const expected = plain.slice(-cursorRow).map((line) => line.trimEnd());
  assert.deepEqual(shown.slice(0, cursorRow), expected, `screen ${where}`);
  assert.deepEqual(shown.slice(cursorRow), Array(25 - cursorRow).fill(''), `rows below the cursor ${where}`);
}

test('the demo walkthrough, typed key by key, shows what plain mode shows', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 720 } });
  const page = await openPage(context);
  const checkpoints = [0, 2, 11, 27, walkthrough.length];
  let typed = 0;
  for (const upTo of checkpoints) {
    await typeLines(page, walkthrough.slice(typed, upTo));
    typed = upTo;
    await assertScreenMatchesPlain(page, plainLines(walkthrough.slice(0, upTo)),
                                   `after ${upTo} commands`);
    if (upTo === 2) {
      // Each turn's reply once, as plain mode shows it, and the next prompt,
      // without the command typed.
      const spoken = await page.locator('#spoken p').allTextContents();
      const turns = `${plainLines(walkthrough.slice(0, 2)).join('\n')}\n`.split(/What now \? [^\n]*\n/);
      assert.deepEqual(spoken.slice(-2), turns.slice(1, 3).map((turn) => `${turn}What now ?`.trim()),
                       'the live region reads the replies');
    }
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'focus on the game');
  await page.screenshot({ path: path.join(artefacts, 'final-screen.png') });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a death in the mire and the resurrection show what plain mode shows', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  // The walkthrough crosses from the edge of the bog: one step before that, south is the mire.
  const toTheBog = walkthrough.slice(0, walkthrough.indexOf('cross') - 1);
  const lines = [...toTheBog, 'south', 'y', 'look'];
  await typeLines(page, lines);
  const plain = plainLines(lines);
  assert.ok(plain.includes('You are dead.'), 'the commands lead into the mire');
  await assertScreenMatchesPlain(page, plain, 'after the resurrection');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('Up recalls earlier commands and the Alt keys act as plain mode\'s backslash lines', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  await typeLines(page, ['east', 'take lantern']);
  for (const key of ['ArrowUp', 'ArrowUp', 'Enter', 'Alt+KeyU', 'Alt+KeyH']) await page.keyboard.press(key);
  await waitForGame(page);
  // Plain mode echoes the typed line "\\u"; a hot key shows nothing where it was pressed.
  const plain = plainLines(['east', 'take lantern', 'east', '\\u', '\\h'])
    .map((line) => line.replace(/ \\[uh]$/, ''));
  await assertScreenMatchesPlain(page, plain, 'after Up and the hot keys');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('SAVE survives a reload, and saved games download and upload as plain files', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  let page = await openPage(context);
  await page.click('#download');
  assert.match(await page.locator('#status').textContent(), /No saved games/);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'focus back on the game');

  const before = ['east', 'take lantern', 'save crow'];
  await typeLines(page, before);
  await page.waitForFunction(() => window.fablemoor.syncs >= 1);
  await page.reload();
  await waitForGame(page);
  const afterReload = ['load crow', 'inventory'];
  await typeLines(page, afterReload);

  const cwd = fs.mkdtempSync(path.join(scratch, 'saves-'));
  plainLines(before, { cwd });
  await assertScreenMatchesPlain(page, plainLines(afterReload, { cwd }), 'after the reload and LOAD');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  assert.equal(download.suggestedFilename(), 'CROW.ADV');
  const downloaded = fs.readFileSync(await download.path());
  assert.deepEqual(downloaded, fs.readFileSync(path.join(cwd, 'CROW.ADV')),
                   'the page saves the same file as the terminal player');
  assert.deepEqual(page.errors, []);
  await context.close();

  // In a browser with no saved games, a file from the terminal player.
  const fresh = await browser.newContext();
  page = await openPage(fresh);
  const upload = path.join(scratch, 'lantern.adv');
  fs.copyFileSync(path.join(cwd, 'CROW.ADV'), upload);
  await page.setInputFiles('#upload-file', upload);
  await page.waitForFunction(() => window.fablemoor.syncs >= 1);
  await typeLines(page, ['load lantern', 'inventory']);
  const plain = plainLines(['load crow', 'inventory'], { cwd }).map((line) =>
    line.replace('load crow', 'load lantern'));
  await assertScreenMatchesPlain(page, plain, 'after LOAD of an uploaded save');
  await fresh.close();
});

test('an adventure under another key plays from a file, dropped on the page, and from a URL', async () => {
  const context = await browser.newContext();
  const plain = plainLines(['east'], { adventure: path.join(extraDir, 'CROWTOR'), keyAuto: true });
  assert.ok(plain.includes('THE BEACON RELIT'), 'plain mode plays the changed adventure');

  const page = await openPage(context);
  await page.setInputFiles('#open-file', path.join(extraDir, 'CROWTOR.ADV'));
  await waitForGame(page);
  await typeLines(page, ['east']);
  await assertScreenMatchesPlain(page, plain, 'of the opened file');

  const dropped = await openPage(context);
  await dropped.evaluate(async () => {
    const bytes = await (await fetch('extra/CROWTOR.ADV')).blob();
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'CROWTOR.ADV'));
    document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  });
  await waitForGame(dropped);
  await typeLines(dropped, ['east']);
  await assertScreenMatchesPlain(dropped, plain, 'of the dropped file');

  const linked = await openPage(context, '?seed=1&adventure=extra/CROWTOR.ADV');
  await typeLines(linked, ['east']);
  await assertScreenMatchesPlain(linked, plain, 'of the adventure at a URL');
  assert.deepEqual([...page.errors, ...dropped.errors, ...linked.errors], []);
  await context.close();
});

test('adventures that cannot be played are refused with the address and the cause', async () => {
  const context = await browser.newContext();
  const status = (page) => page.locator('#status').textContent();
  const refusals = [
    [`${otherBase}extra/CROWTOR.ADV`,
     `Cannot open the adventure ${otherBase}extra/CROWTOR.ADV: it is on another site ` +
     `(${otherBase.slice(0, -1)}), and the page plays only adventures from its own site, ${base.slice(0, -1)}`],
    ['extra/MISSING.ADV', `Cannot open the adventure ${base}extra/MISSING.ADV: the server answered HTTP 404 Not Found`],
    ['huge.ADV', `Cannot open the adventure ${base}huge.ADV: it is 10,000,000 bytes, larger than an ` +
                 'adventure can be (at most 4,521,145 bytes)'],
  ];
  for (const [url, reason] of refusals) {
    const page = await context.newPage();
    await page.goto(`${base}?seed=1&adventure=${encodeURIComponent(url)}`);
    await waitForGame(page);
    assert.equal(await status(page), reason, url);
    assert.ok((await screenState(page)).rows.some((row) => row.includes('ERROR DURING LOAD!')));
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.fablemoor.ended);
    assert.equal(await status(page), `${reason}. The game has ended. Press a key to play again.`, url);
    if (url.startsWith(otherBase)) {
      // The other site would have handed the adventure over: the page itself refuses it.
      assert.ok(await page.evaluate((u) => fetch(u).then((r) => r.ok), url), 'the other site allows reading');
    }
    await page.close();
  }

  // A never-ending answer is given up at the most a database can hold, and
  // the tab holds no more than about that.
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await page.goto(`${base}?seed=1&adventure=endless.ADV`);
  await page.waitForFunction(() => window.fablemoor.waiting, null, { timeout: 30000 });
  assert.equal(await status(page), `Cannot open the adventure ${base}endless.ADV: it is larger than an ` +
               'adventure can be (at most 4,521,145 bytes)');
  await session.send('HeapProfiler.collectGarbage');
  const heap = await session.send('Runtime.getHeapUsage');
  const held = heap.usedSize + (heap.embedderHeapUsedSize ?? 0) + (heap.backingStorageSize ?? 0);
  assert.ok(held < 48 * 1024 * 1024, `the tab holds ${held} bytes after the endless answer`);
  await page.waitForTimeout(300);
  assert.ok(endless.sent < 64 * 1024 * 1024, `the page read on: the server sent ${endless.sent} bytes`);

  // A file from the disk: its size is looked at before it is read.
  await page.setInputFiles('#open-file', { name: 'BIG.ADV', mimeType: 'application/octet-stream',
                                           buffer: Buffer.alloc(4521146, 0x41) });
  await page.waitForFunction(() => /BIG/.test(document.getElementById('status').textContent));
  assert.equal(await status(page), 'Cannot open BIG.ADV: it is larger than an adventure can be ' +
               '(at most 4,521,145 bytes)');
  await context.close();
});
