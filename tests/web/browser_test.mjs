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
import { createRequire } from 'node:module';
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

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };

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
  // A hall with the way out east and a hole down into a cave with no way
  // out: going down loses the game.
  const cave = path.join(scratch, 'cave.fab');
  fs.writeFileSync(cave, [
    'header: The Cave', '', 'intro', '  text: A hall, a yard and a hole.', '',
    'finale', '  place: yard', '  text: You made it out.', '',
    'place hall', '  short: in the hall.', '  long: You are in a hall. The yard is east; a hole leads down.',
    '  east: yard', '  down: cave', '', 'place yard', '  short: in the yard.', '',
    'place cave', '  short: in a cave.', '  long: You are in a cave with no way out.', ''].join('\n'));
  const cavePacked = spawnSync(packer, ['pack', cave, '-o', path.join(extraDir, 'CAVE.ADV')],
                               { encoding: 'utf8' });
  assert.equal(cavePacked.status, 0, cavePacked.stderr);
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

// What plain mode prints for `lines` typed into a new game, as lines. With
// `autosave` the game is kept in cwd/state as the page keeps it, and with
// `resume` the game kept there goes on, as the page resumes it.
function plainLines(lines, { adventure = demo, cwd = scratch, keyAuto = false, autosave = false,
                             resume = false } = {}) {
  const args = ['--plain', '--seed', '1', ...(keyAuto ? ['--key', 'auto'] : []),
                ...(autosave || resume ? ['--autosave'] : []), ...(resume ? ['--resume'] : []),
                adventure];
  const env = { ...process.env, XDG_STATE_HOME: path.join(cwd, 'state') };
  const run = spawnSync(player, args, { cwd, env, input: lines.map((l) => `${l}\n`).join(''),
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
  // Stored: the autosave after each command, and the saved game.
  await page.waitForFunction(() => window.fablemoor.syncs >= 4);
  await page.reload();
  await waitForGame(page);
  // The game left goes on after the reload, without a question.
  const afterReload = ['load crow', 'inventory'];
  await typeLines(page, afterReload);

  const cwd = fs.mkdtempSync(path.join(scratch, 'saves-'));
  plainLines(before, { cwd, autosave: true });
  await assertScreenMatchesPlain(page, plainLines(afterReload, { cwd, resume: true }),
                                 'after the reload and LOAD');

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
  await page.click('#open');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'),
                                       page.click('#opener button[value="file"]')]);
  await chooser.setFiles(path.join(extraDir, 'CROWTOR.ADV'));
  await waitForGame(page);
  await typeLines(page, ['east']);
  await assertScreenMatchesPlain(page, plain, 'of the opened file');
  const started = await page.evaluate(() => window.fablemoor.started);
  await page.click('#open');
  await page.click('#opener button[value="demo"]');
  await page.waitForFunction((before) => window.fablemoor.started > before && window.fablemoor.waiting,
                             started);
  await typeLines(page, ['east']);
  await assertScreenMatchesPlain(page, plainLines(['east']), 'of the demo again');
  assert.equal(new URL(page.url()).search, '?seed=1', 'the address names the demo again');

  // Each in a browser of its own: a game of the adventure left in one goes on
  // where it was left.
  const droppedContext = await browser.newContext();
  const dropped = await openPage(droppedContext);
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

  const linkedContext = await browser.newContext();
  const linked = await openPage(linkedContext, '?seed=1&adventure=extra/CROWTOR.ADV');
  await typeLines(linked, ['east']);
  await assertScreenMatchesPlain(linked, plain, 'of the adventure at a URL');
  assert.deepEqual([...page.errors, ...dropped.errors, ...linked.errors], []);
  await Promise.all([context.close(), droppedContext.close(), linkedContext.close()]);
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

// What the text view shows, and how it is laid out.
async function textViewState(page) {
  return page.evaluate(() => {
    const log = document.getElementById('log');
    const sizes = [...log.querySelectorAll('p')].map((p) => parseFloat(getComputedStyle(p).fontSize));
    return {
      text: log.innerText,
      shown: getComputedStyle(log).display !== 'none',
      smallestFont: Math.min(...sizes),
      pageWide: document.scrollingElement.scrollWidth - window.innerWidth,
      logWide: log.scrollWidth - log.clientWidth,
      newestInSight: log.scrollTop + log.clientHeight >= log.scrollHeight - 2,
    };
  });
}

// Text compared whatever its line breaks and runs of blanks.
const flowing = (text) => text.replace(/\s+/g, ' ').trim();

async function runAxe(page, where) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axeSource });
  const result = await page.evaluate(() => window.axe.run(document));
  const violations = result.violations.map((v) =>
    `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
  assert.deepEqual(violations, [], `axe-core ${where}`);
}

test('on a phone the text view plays the walkthrough readably, and the views switch freely', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  assert.equal(await page.evaluate(() => window.fablemoor.view), 'text', 'the text view is the first choice');
  const checkpoints = [11, 27, walkthrough.length];
  let typed = 0;
  for (const upTo of checkpoints) {
    await typeLines(page, walkthrough.slice(typed, upTo));
    typed = upTo;
    const view = await textViewState(page);
    assert.ok(view.shown);
    // The whole game so far, rows wrapped at 80 columns joined again.
    assert.equal(flowing(view.text), flowing(plainLines(walkthrough.slice(0, upTo)).join('\n')),
                 `text view after ${upTo} commands`);
    assert.ok(view.smallestFont >= 16, `text at ${view.smallestFont} px`);
    assert.ok(view.pageWide <= 0 && view.logWide <= 0, 'no scrolling sideways');
    assert.ok(view.newestInSight, 'the newest reply in sight');
  }
  // Rows the author wrapped are one paragraph again; a row of its own stays one.
  const paragraphs = await page.locator('#log p').allTextContents();
  for (const expected of [
    'All afternoon the fog has rolled down off the moor, thick and cold, and now the church clock ' +
      'says six and the shepherds have not come home.',
    'You are in the low, smoky taproom of the Crooked Crow. Everyone has gone out to search the ' +
      'moor. A doorway leads north to the kitchen; the way out to the green is west.',
    'There is a brass storm lantern here.',
  ]) assert.ok(paragraphs.includes(expected), `a paragraph of its own: ${expected}`);
  await page.screenshot({ path: path.join(artefacts, 'phone-text.png') });
  // PgUp scrolls the text view back.
  const scrolled = () => page.evaluate(() => document.getElementById('log').scrollTop);
  const newest = await scrolled();
  await page.keyboard.press('PageUp');
  await page.waitForFunction((top) => document.getElementById('log').scrollTop < top - 200, newest);
  await page.keyboard.press('PageDown');
  await page.waitForFunction((top) => document.getElementById('log').scrollTop >= top - 2, newest);
  // The screen view at the phone's size, then the text view again: the
  // choice stays for the next visit.
  await page.click('#view');
  assert.equal(await page.evaluate(() => window.fablemoor.view), 'screen');
  await assertScreenMatchesPlain(page, plainLines(walkthrough), 'in the screen view on the phone');
  await page.screenshot({ path: path.join(artefacts, 'phone-screen.png') });
  // A swipe down the screen pages back through what scrolled off.
  const box = await page.locator('#screen').boundingBox();
  const session = await context.newCDPSession(page);
  await session.send('Input.synthesizeScrollGesture', {
    x: 150, y: Math.round(box.y + 40), yDistance: 200, gestureSourceType: 'touch', speed: 800 });
  assert.ok(await page.evaluate(() => window.fablemoor.back) >= 10, 'the swipe paged back');
  assert.match((await screenState(page)).rows[24], /^ Scrollback: \d+ rows back/);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => window.fablemoor.back), 0, 'a key returns to the live screen');
  const again = await openPage(context);
  assert.equal(await again.evaluate(() => window.fablemoor.view), 'screen', 'the choice is remembered');
  await again.close();

  // Switching in the middle of a line loses nothing typed.
  const fresh = await openPage(await browser.newContext(phone));
  await fresh.keyboard.type('ea');
  await fresh.click('#view');
  await fresh.keyboard.type('st');
  await fresh.click('#view');
  await fresh.keyboard.press('Enter');
  await waitForGame(fresh);
  assert.equal(await fresh.evaluate(() => window.fablemoor.view), 'text');
  await assertScreenMatchesPlain(fresh, plainLines(['east']), 'after typing across both views');
  assert.match(flowing((await textViewState(fresh)).text), /What now \? east You are in the low, smoky taproom/);
  assert.deepEqual([...page.errors, ...fresh.errors], []);
  await context.close();
  await fresh.context().close();
});

test('the touch buttons undo, recall commands, list the hot keys and start a new game', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  const buttons = await page.evaluate(() => [...document.querySelectorAll('#touch button')].map((b) => {
    const box = b.getBoundingClientRect();
    return { name: b.getAttribute('aria-label'), width: box.width, height: box.height };
  }));
  assert.deepEqual(buttons.map((b) => b.name), ['Undo (Alt-U)', 'New game (Alt-N)',
    'Keys: list the hot keys (Alt-H)', 'Hint: the next command of a way to win (Alt-T)',
    'Prev: previous command (Up)', 'Next: next command (Down)']);
  for (const b of buttons) assert.ok(b.width >= 44 && b.height >= 44, `${b.name}: ${b.width}x${b.height}`);
  const toggle = await page.locator('#touch .toggle').boundingBox();
  assert.ok(toggle.width >= 44 && toggle.height >= 44, `the warning's check box: ${toggle.width}x${toggle.height}`);

  const button = (name) => page.locator(`#touch button[aria-label^="${name}"]`);
  await typeLines(page, ['east', 'take lantern']);
  await button('Undo').tap();
  await waitForGame(page);
  await typeLines(page, ['inventory']);
  await button('Prev').tap();
  await button('Prev').tap();
  await button('Next').tap();
  await page.keyboard.press('Enter');  // "inventory" again
  await waitForGame(page);
  await button('Keys').tap();
  await waitForGame(page);
  await button('New game').tap();
  await waitForGame(page);
  // One key answers: an Enter would reach the new game as a command.
  await page.keyboard.press('y');
  await waitForGame(page);
  const plain = plainLines(['east', 'take lantern', '\\u', 'inventory', 'inventory', '\\h', '\\n', 'y'])
    .map((line) => line.replace(/ \\[uhn]$/, ''));
  await assertScreenMatchesPlain(page, plain, 'after the touch buttons');
  assert.equal(flowing((await textViewState(page)).text).endsWith(flowing(plain.join('\n'))), true,
               'the text view tells the same');

  // A reload goes on with the game; New game then starts afresh, and the
  // game it left is gone for good: the next reload does not bring it back.
  const synced = () => page.evaluate(() => window.fablemoor.syncs);
  let syncs = await synced();
  await typeLines(page, ['east']);
  await page.waitForFunction((n) => window.fablemoor.syncs > n, syncs);
  await page.reload();
  await waitForGame(page);
  const cwd = fs.mkdtempSync(path.join(scratch, 'touch-'));
  plainLines(['east'], { cwd, autosave: true });
  await assertScreenMatchesPlain(page, plainLines([], { cwd, resume: true }), 'resumed after a reload');
  syncs = await synced();
  await button('New game').tap();
  await waitForGame(page);
  await page.keyboard.press('y');
  await waitForGame(page);
  await page.waitForFunction((n) => window.fablemoor.syncs > n, syncs);
  await page.reload();
  await waitForGame(page);
  await assertScreenMatchesPlain(page, plainLines([]), 'a new game after New game and a reload');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The lines of the live region that hold `text`.
async function spokenWith(page, text) {
  return (await page.locator('#spoken p').allTextContents()).filter((p) => p.includes(text));
}

test('the Hint button gives plain mode\'s hint, and the check box switches the dead-end warning', async () => {
  const context = await browser.newContext(phone);
  const page = await openPage(context);
  await page.locator('#touch button[aria-label^="Hint"]').tap();
  await waitForGame(page);
  const plain = plainLines(['\\t']).map((line) => line.replace(/ \\t$/, ''));
  assert.match(plain.join('\n'), /\nHint: [A-Z]+\n/, 'plain mode gives a command');
  await assertScreenMatchesPlain(page, plain, 'after the Hint button');
  assert.equal((await spokenWith(page, 'Hint: ')).length, 1, 'the hint is read out once');

  // In the cave: off, going down says nothing; the box on, it warns, naming
  // the Undo button; Alt-W switches it off again and the box follows.
  const cave = await openPage(context, '?seed=1&adventure=extra/CAVE.ADV');
  const warning = 'Warning: this game can no longer be won; the Undo button undoes that command.';
  const box = cave.locator('#warn');
  const rows = async () => (await screenState(cave)).rows.map((row) => row.trimEnd());
  assert.equal(await box.isChecked(), false, 'off by default');
  const undo = async () => {
    await cave.locator('#touch button[aria-label^="Undo"]').tap();
    await waitForGame(cave);
  };
  await typeLines(cave, ['down']);
  assert.ok(!(await rows()).includes(warning));
  await undo();
  await cave.locator('#touch .toggle').tap();
  await waitForGame(cave);
  assert.equal(await box.isChecked(), true);
  assert.equal(await cave.evaluate(() => window.fablemoor.warnings), true);
  await runAxe(cave, 'on a phone with the warning on');
  await typeLines(cave, ['down']);
  assert.ok((await rows()).includes(warning), (await rows()).join('\n'));
  await cave.keyboard.press('Alt+KeyW');
  await waitForGame(cave);
  assert.equal(await box.isChecked(), false, 'the box follows Alt-W');
  await undo();
  await typeLines(cave, ['down']);
  const shown = await rows();
  assert.equal(shown.filter((row) => row === warning).length, 1, shown.join('\n'));
  for (const text of [warning, 'Dead-end warnings on.', 'Dead-end warnings off.']) {
    assert.equal((await spokenWith(cave, text)).length, 1, `read out once: ${text}`);
  }
  // The choice lasts into the next visit: the game after a reload starts
  // with the warning on.
  await box.check();
  await waitForGame(cave);
  await cave.reload();
  await waitForGame(cave);
  assert.equal(await box.isChecked(), true, 'remembered across a reload');
  await cave.locator('#touch button[aria-label^="New game"]').tap();
  await waitForGame(cave);
  await cave.keyboard.press('y');
  await waitForGame(cave);
  assert.ok(!(await rows()).includes(warning), (await rows()).join('\n'));
  await typeLines(cave, ['down']);
  assert.ok((await rows()).includes(warning), (await rows()).join('\n'));
  assert.deepEqual(cave.errors.concat(page.errors), []);
  await context.close();
});

test('PgUp and Shift+Up page back through the rows that scrolled off, as the terminal does', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 720 } });
  const page = await openPage(context);
  const lines = walkthrough.slice(0, 27);
  await typeLines(page, lines);
  const plain = plainLines(lines);
  const { cursorRow } = await screenState(page);
  // A page is the 25 rows less two; the bottom row is the marker.
  const pagedBack = async (rowsBack, how) => {
    const { rows } = await screenState(page);
    const upTo = plain.length - cursorRow - rowsBack + 24;
    assert.deepEqual(rows.slice(0, 24).map((row) => row.trimEnd()),
                     plain.slice(upTo - 24, upTo).map((line) => line.trimEnd()), how);
    assert.equal(rows[24].trimEnd(),
                 ` Scrollback: ${rowsBack} rows back.  PgUp/PgDn to page, any other key to return`, how);
    assert.ok(await page.locator('#cursor').isHidden(), `no cursor ${how}`);
  };
  await page.keyboard.press('PageUp');
  await pagedBack(23, 'after PgUp');
  await page.keyboard.press('Shift+ArrowUp');
  await pagedBack(46, 'after Shift+Up');
  await page.keyboard.press('PageDown');
  await pagedBack(23, 'after PgDn');
  await page.keyboard.press('Shift+ArrowDown');
  await assertScreenMatchesPlain(page, plain, 'back on the live screen');
  // The wheel pages too; any other key returns to the live screen and goes to the game.
  await page.mouse.move(500, 300);
  await page.mouse.wheel(0, -240);
  await page.waitForFunction(() => window.fablemoor.back > 0);
  await page.screenshot({ path: path.join(artefacts, 'desktop-scrollback.png') });
  await typeLines(page, ['look']);
  await assertScreenMatchesPlain(page, plainLines([...lines, 'look']), 'after a key while paged back');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the title stays a second, or until a key, which goes no further', async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  const held = await page.evaluate(() => window.fablemoor.titleEnd - window.fablemoor.titleAt);
  assert.ok(held >= 900, `the title stayed ${held} ms`);
  await page.goto(`${base}?seed=1`);
  await page.waitForFunction(() => window.fablemoor.titleAt > 0);
  assert.ok((await screenState(page)).rows.some((row) => row.includes('F A B L E M O O R')));
  await page.keyboard.press('x');
  await waitForGame(page);
  const cut = await page.evaluate(() => window.fablemoor.titleEnd - window.fablemoor.titleAt);
  assert.ok(cut < 900, `a key cut the title to ${cut} ms`);
  await assertScreenMatchesPlain(page, plainLines([]), 'the key went no further');
  await context.close();
});

test('after one visit the page plays offline, an opened file too, and is installable', async () => {
  // A copy of the page, so that a new build can be made to replace it.
  const copy = path.join(scratch, 'web-copy');
  fs.cpSync(webDir, copy, { recursive: true });
  const own = await servePage(copy, { '/extra/': extraDir });
  const ownBase = `http://127.0.0.1:${own.address().port}/`;
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${ownBase}?seed=1`);
  await waitForGame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const session = await context.newCDPSession(page);
  // Chromium installs nothing from a private context such as the test's;
  // that aside, nothing stands in the way.
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), [],
                   'Chromium can install the page');
  const pageCaches = () => page.evaluate(async () => (await caches.keys()).sort());
  const version = (await pageCaches()).find((name) => name.startsWith('fablemoor-page-'));
  assert.ok(version, 'the page has its cache');

  // An adventure from a URL, played once online.
  const linked = await context.newPage();
  await linked.goto(`${ownBase}?seed=1&adventure=extra/CROWTOR.ADV`);
  await waitForGame(linked);

  await context.setOffline(true);
  await page.reload();
  await waitForGame(page);
  await typeLines(page, ['east']);
  await assertScreenMatchesPlain(page, plainLines(['east']), 'offline');
  const crowTor = plainLines(['east'], { adventure: path.join(extraDir, 'CROWTOR'), keyAuto: true });
  await linked.reload();
  await waitForGame(linked);
  await typeLines(linked, ['east']);
  await assertScreenMatchesPlain(linked, crowTor, 'the adventure from a URL offline');
  await linked.close();

  // A file opened from the disk plays again from the page's address, offline:
  // the same adventure, so the game left in the taproom above goes on.
  await page.setInputFiles('#open-file', path.join(extraDir, 'CROWTOR.ADV'));
  await waitForGame(page);
  assert.match(page.url(), /adventure=opened%2FCROWTOR\.ADV/);
  await page.reload();
  await waitForGame(page);
  await typeLines(page, ['east']);
  const cwd = fs.mkdtempSync(path.join(scratch, 'offline-'));
  const crowTorArgs = { adventure: path.join(extraDir, 'CROWTOR'), keyAuto: true, cwd };
  plainLines(['east'], { ...crowTorArgs, autosave: true });
  await assertScreenMatchesPlain(page, plainLines(['east'], { ...crowTorArgs, resume: true }),
                                 'the opened file offline, resumed');
  await context.setOffline(false);

  // A new build of the page takes over and leaves no cache of the old one.
  const worker = path.join(copy, 'fablemoor-sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(version, `${version}-next`));
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const wanted = ['fablemoor-adventures', `${version}-next`];
  for (let tries = 0; tries < 100 && String(await pageCaches()) !== String(wanted); ++tries) {
    await page.waitForTimeout(50);
  }
  assert.deepEqual(await pageCaches(), wanted);
  await context.close();
  own.closeAllConnections();
  own.close();
});

test('axe-core finds nothing to mend in either view, the hot-key list or the dialogs', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 720 } });
  const page = await openPage(context);
  await runAxe(page, 'in the screen view');
  await page.screenshot({ path: path.join(artefacts, 'desktop-screen.png') });
  await page.keyboard.press('Alt+KeyH');
  await waitForGame(page);
  await runAxe(page, 'with the hot-key list');
  await page.click('#view');
  await typeLines(page, walkthrough.slice(0, 4));
  await runAxe(page, 'in the text view');
  await page.screenshot({ path: path.join(artefacts, 'desktop-text.png') });
  // Every control is reached by the keyboard, with its focus in sight.
  const reached = [];
  for (let k = 0; k < 24; ++k) {
    await page.keyboard.press('Tab');
    reached.push(await page.evaluate(() => {
      const active = document.activeElement;
      // The game's keys show their focus as a ring around the game.
      const shown = active.id === 'keys' ? getComputedStyle(active.parentElement).boxShadow !== 'none'
        : getComputedStyle(active).outlineStyle !== 'none';
      return `${active.id || active.getAttribute('aria-label')}${shown ? '' : ' (focus not shown)'}`;
    }));
  }
  for (const id of ['open', 'download', 'upload', 'transcript', 'view', 'Undo (Alt-U)',
    'Hint: the next command of a way to win (Alt-T)', 'warn', 'keys']) {
    assert.ok(reached.includes(id), `Tab reaches ${id} with its focus shown: ${reached.join(', ')}`);
  }
  await page.focus('#open');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#opener[open]');
  await runAxe(page, 'with the open dialog');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.activeElement.id === 'keys');
  await typeLines(page, ['save one', 'save two']);
  await page.click('#download');
  await page.waitForSelector('#saves[open]');
  await runAxe(page, 'with the saves dialog');
  await page.screenshot({ path: path.join(artefacts, 'desktop-saves-dialog.png') });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('"Download transcript" gives the visit\'s text as the terminal\'s --transcript writes it', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await openPage(context);
  const lines = walkthrough.slice(0, 6);
  await typeLines(page, lines);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#transcript')]);
  assert.equal(download.suggestedFilename(), 'fablemoor-transcript.txt');
  const written = path.join(scratch, 'transcript.txt');
  const run = spawnSync(player, ['--plain', '--seed', '1', '--transcript', written, demo],
                        { cwd: scratch, input: lines.map((l) => `${l}\n`).join('') });
  assert.equal(run.status, 0, String(run.stderr));
  assert.deepEqual(fs.readFileSync(await download.path()), fs.readFileSync(written));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'focus stays on the game');
  // To the end of the game, its last words included.
  await page.keyboard.type('quit');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.fablemoor.ended);
  const [whole] = await Promise.all([page.waitForEvent('download'), page.click('#transcript')]);
  spawnSync(player, ['--plain', '--seed', '1', '--transcript', written, demo],
            { cwd: scratch, input: [...lines, 'quit'].map((l) => `${l}\n`).join('') });
  assert.deepEqual(fs.readFileSync(await whole.path()), fs.readFileSync(written));
  await context.close();
});

test('without IndexedDB the page plays, keeps saved games and the autosave for the visit and says so once', async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  });
  const page = await openPage(context);
  const note = 'This browser keeps no saved games here: SAVE keeps them only until the page is closed ' +
               '(Download save takes one along).';
  assert.equal(await page.locator('#status').textContent(), note);
  assert.equal(await page.evaluate(() => window.fablemoor.storage), 'memory');
  const before = ['east', 'take lantern', 'save crow'];
  await typeLines(page, before);
  // The program ends and a new one starts: the saved game is still there, and
  // so is the autosave, which the new program goes on with (Alt-X keeps it).
  await page.keyboard.press('Alt+KeyX');
  await page.keyboard.press('y');
  await page.waitForFunction(() => window.fablemoor.ended);
  await page.keyboard.press('Space');
  await waitForGame(page);
  assert.equal(await page.locator('#status').textContent(), '', 'the note comes once');
  const afterRestart = ['load crow', 'inventory'];
  await typeLines(page, afterRestart);
  const cwd = fs.mkdtempSync(path.join(scratch, 'visit-'));
  plainLines(before, { cwd, autosave: true });
  await assertScreenMatchesPlain(page, plainLines(afterRestart, { cwd, resume: true }),
                                 'after LOAD in a new program');
  assert.deepEqual(page.errors, []);
  await context.close();
});
