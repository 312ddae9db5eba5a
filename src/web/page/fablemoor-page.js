// The page's side of the browser face: shows the game in the screen view
// (the 80x25 screen the program presents, with the rows that scrolled off it
// to page back through) or the text view (the same rows flowing to the
// window's width), turns the browser's keys and the touch buttons into the
// player's key codes, keeps the saved games in the browser's storage, and
// starts adventures (the demo, one named by ?adventure=URL, or one the user
// opens), keeping opened ones for offline play.
'use strict';

(() => {
  const ROWS = 25;
  const COLUMNS = 80;
  const ROW_BYTES = COLUMNS * 3;
  // The player's key codes (src/console/face.h).
  const KEY = {
    backspace: 8, enter: 13, escape: 27, left: 0x14b, up: 0x103, down: 0x102,
    pageUp: 0x153, pageDown: 0x152, other: 0x200,
  };
  const HOT_KEYS = { KeyU: 0x180, KeyN: 0x181, KeyX: 0x182, KeyH: 0x183, KeyT: 0x184, KeyW: 0x185 };
  // Tab is left to the browser, to move among the page's controls.
  const NAMED_KEYS = {
    Enter: KEY.enter, Backspace: KEY.backspace, Escape: KEY.escape, ArrowLeft: KEY.left,
    ArrowUp: KEY.up, ArrowDown: KEY.down, PageUp: KEY.pageUp, PageDown: KEY.pageDown,
    ArrowRight: KEY.other, Delete: KEY.other, Home: KEY.other, End: KEY.other,
    Insert: KEY.other,
  };
  const PALETTE = ['#000', '#00a', '#0a0', '#0aa', '#a00', '#a0a', '#a50', '#aaa',
                   '#555', '#55f', '#5f5', '#5ff', '#f55', '#f5f', '#ff5', '#fff'];
  const SAVES = '/saves';
  const ADVENTURES = '/adventures';
  const SMALLEST_CELL = 6;  // pixels across; below it the screen scrolls instead
  const READABLE_CELL = 8;  // below it the text view is the first choice
  const LARGEST_SAVE = 64 * 1024;
  const HISTORY_ROWS = 500;  // rows to page back through, as the terminal keeps
  const TOLD_PARAGRAPHS = 3000;  // paragraphs the text view keeps
  const TITLE_HOLD = 1000;  // milliseconds the title stays at least, as in the terminal
  // Adventures opened from a URL or a file, kept for offline play; "opened/"
  // addresses name the files.
  const KEPT = 'fablemoor-adventures';
  const OPENED = 'opened/';

  const params = new URLSearchParams(location.search);
  const seed = params.get('seed');
  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const cursor = $('cursor');
  const keys = $('keys');
  const frame = $('frame');
  const log = $('log');
  const told = $('told');
  const liveText = $('live');
  const spoken = $('spoken');
  const status = $('status');
  const narrowNote = $('narrow');
  const viewButton = $('view');
  const warnBox = $('warn');

  // What the test, the measurements and the curious can look at. Times are
  // performance.now() values: the game's start, its first wait for a key, the
  // last key, the last drawing of the screen, and the title's first drawing
  // and the end of its hold; whether the dead-end warning is on.
  const state = {
    syncs: 0, waiting: false, ended: false, started: 0, firstWait: 0, keyAt: 0, presentAt: 0,
    titleAt: 0, titleEnd: 0, back: 0, view: 'screen', storage: 'indexeddb', warnings: false,
  };
  window.fablemoor = state;

  function showStatus(text) { status.textContent = text; }

  // --- What the game shows ----------------------------------------------

  let glyphs = Array.from({ length: 256 }, (_, code) =>
    code >= 32 && code < 127 ? String.fromCharCode(code) : ' ');
  // The live screen, and the rows that scrolled off it, oldest first.
  const live = { cells: new Uint8Array(ROWS * ROW_BYTES), cursorRow: 1, cursorColumn: 1, border: 0 };
  const history = [];
  let back = 0;  // rows paged back in the screen view; 0 shows the live screen

  const liveRow = (r) => live.cells.subarray(r * ROW_BYTES, (r + 1) * ROW_BYTES);
  // How many cells of `cells` there are up to the last that is not blank.
  function usedLength(cells) {
    let end = COLUMNS;
    while (end > 0 && cells[(end - 1) * 3] === 32) --end;
    return end;
  }
  function asciiOf(cells, end = usedLength(cells)) {
    let text = '';
    for (let c = 0; c < end; ++c) text += String.fromCharCode(cells[c * 3]);
    return text;
  }

  // Plain text lines as the screen's glyphs.
  function textOf(bytes) {
    let text = '';
    for (const code of bytes) text += code === 10 ? '\n' : glyphs[code];
    return text;
  }

  // Appends to `parent` one span for each run of cells `from`..`to` of the
  // same colours.
  function appendRuns(parent, cells, from, to, blackBackground = true) {
    let start = from;
    while (start < to) {
      const fg = cells[start * 3 + 1];
      const bg = cells[start * 3 + 2];
      let end = start + 1;
      while (end < to && cells[end * 3 + 1] === fg && cells[end * 3 + 2] === bg) ++end;
      const span = document.createElement('span');
      span.className = `f${fg & 15}${(bg & 7) || blackBackground ? ` b${bg & 7}` : ''}${fg & 16 ? ' blink' : ''}`;
      let text = '';
      for (let c = start; c < end; ++c) text += glyphs[cells[c * 3]];
      span.textContent = text;
      parent.appendChild(span);
      start = end;
    }
  }

  // --- The screen view --------------------------------------------------

  const rows = [];
  const shownCells = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement('div');
    row.className = 'row';
    row.textContent = ' '.repeat(COLUMNS);
    screen.insertBefore(row, cursor);
    rows.push(row);
    shownCells.push(new Uint8Array(ROW_BYTES).fill(255));
  }
  let cellWidth = 0;
  let cellHeight = 0;

  // The bottom row while paging back, in the terminal's words and colours.
  function markerRow() {
    const text = ` Scrollback: ${back} rows back.  PgUp/PgDn to page, any other key to return`;
    const cells = new Uint8Array(ROW_BYTES);
    for (let c = 0; c < COLUMNS; ++c) {
      cells[c * 3] = c < text.length ? text.charCodeAt(c) : 32;
      cells[c * 3 + 1] = 0;
      cells[c * 3 + 2] = 7;
    }
    return cells;
  }

  function drawRow(r, cells) {
    const shown = shownCells[r];
    let same = true;
    for (let k = 0; k < ROW_BYTES; ++k) {
      if (cells[k] !== shown[k]) { same = false; break; }
    }
    if (same) return;
    shown.set(cells);
    rows[r].textContent = '';
    appendRuns(rows[r], cells, 0, COLUMNS);
  }

  function drawScreen() {
    back = Math.min(back, history.length);
    state.back = back;
    if (back === 0) {
      for (let r = 0; r < ROWS; ++r) drawRow(r, liveRow(r));
    } else {
      // Rows are numbered through the history and on into the screen.
      const first = history.length - back;
      for (let k = 0; k < ROWS - 1; ++k) {
        const index = first + k;
        drawRow(k, index < history.length ? history[index] : liveRow(index - history.length));
      }
      drawRow(ROWS - 1, markerRow());
    }
    cursor.hidden = back > 0;
    frame.style.background = PALETTE[live.border & 15];
    placeCursor();
  }

  // Pages back (`rows` > 0) or forward through the rows that scrolled off.
  function pageBack(rowsBack) {
    const wanted = Math.max(0, Math.min(history.length, back + rowsBack));
    if (wanted === back) return false;
    back = wanted;
    drawScreen();
    return true;
  }

  function placeCursor() {
    if (textView) {
      const mark = liveText.querySelector('.text-cursor');
      if (mark) {
        keys.style.left = `${mark.offsetLeft}px`;
        keys.style.top = `${mark.offsetTop - log.scrollTop + log.offsetTop}px`;
      }
      return;
    }
    const { cursorRow, cursorColumn } = live;
    cursor.style.left = `${(cursorColumn - 1) * cellWidth}px`;
    cursor.style.top = `${(cursorRow - 1) * cellHeight + Math.round(cellHeight * 0.8)}px`;
    cursor.style.width = `${cellWidth}px`;
    cursor.style.height = `${Math.max(2, Math.round(cellHeight / 8))}px`;
    const x = screen.offsetLeft + (cursorColumn - 1) * cellWidth;
    keys.style.left = `${x}px`;
    keys.style.top = `${screen.offsetTop + (cursorRow - 1) * cellHeight}px`;
    // A screen wider than the window keeps the cursor in view.
    if (x < frame.scrollLeft || x + cellWidth > frame.scrollLeft + frame.clientWidth) {
      frame.scrollLeft = Math.max(0, x - frame.clientWidth / 2);
    }
  }

  // The largest whole-pixel cell with which 80 columns and 25 rows of cells
  // twice as high as wide fit the frame.
  function fittingCell() {
    return Math.floor(Math.min(frame.clientWidth / COLUMNS, frame.clientHeight / (ROWS * 2)));
  }

  // Sizes the screen to that cell, each cell as wide as the font's characters
  // are made to be. The title in the text view is a picture: scaled down to
  // the window's width rather than scrolled.
  function fitScreen() {
    const width = frame.clientWidth;
    const cell = Math.max(SMALLEST_CELL, fittingCell());
    const scale = textView && cell * COLUMNS > width ? width / (cell * COLUMNS) : 1;
    screen.style.transform = scale < 1 ? `scale(${scale})` : '';
    screen.style.transformOrigin = scale < 1 ? '0 0' : '';
    screen.style.marginLeft = scale < 1 ? '0' : '';
    cellWidth = cell;
    cellHeight = cell * 2;
    const probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font:inherit';
    screen.appendChild(probe);
    screen.style.fontSize = '100px';
    screen.style.letterSpacing = '0px';
    probe.textContent = 'M'.repeat(COLUMNS);
    const advance = probe.getBoundingClientRect().width / COLUMNS / 100;
    const fontSize = Math.min(cell / advance, cellHeight * 0.9);
    screen.style.fontSize = `${fontSize}px`;
    const measured = probe.getBoundingClientRect().width / COLUMNS;
    screen.removeChild(probe);
    screen.style.letterSpacing = `${cell - measured}px`;
    screen.style.lineHeight = `${cellHeight}px`;
    screen.style.width = `${cell * COLUMNS}px`;
    screen.style.height = `${cellHeight * ROWS}px`;
    narrowNote.hidden = textView || cell * COLUMNS <= width;
    placeCursor();
  }

  // --- The text view ----------------------------------------------------

  // Whether row `b` goes on from row `a` as the same paragraph, wrapped at
  // 80 columns by the screen or by the adventure's author: '' when a text
  // ran on into the next row, ' ' when a word went on to it, null for a new
  // line. Rows ending a sentence short of the right edge, empty rows and
  // indented rows start lines of their own.
  function joining(a, b) {
    const aEnd = usedLength(a);
    const bEnd = usedLength(b);
    if (aEnd === 0 || bEnd === 0 || a[0] === 32 || b[0] === 32) return null;
    if (aEnd === COLUMNS) return '';
    const first = asciiOf(b, bEnd).split(' ')[0];
    if (aEnd + 1 + first.length > COLUMNS) return ' ';
    if (aEnd < COLUMNS - 24) return null;
    const ending = /[.!?:]["')]*$/.test(asciiOf(a, aEnd));
    return !ending || /^[a-z]/.test(first) ? ' ' : null;
  }

  // One paragraph of rows; the cursor, when given ({index, column}), marked
  // in the row of that index.
  function paragraph(group, mark) {
    const p = document.createElement('p');
    if (usedLength(group[0].cells) === 0 && !mark) {
      p.className = 'blank';
      return p;
    }
    group.forEach((row, k) => {
      if (k > 0 && row.join === ' ') p.append(' ');
      const end = usedLength(row.cells);
      if (mark && mark.index === k) {
        const at = mark.column - 1;
        appendRuns(p, row.cells, 0, Math.min(at, end), false);
        if (at > end) p.append(' '.repeat(at - end));
        const caret = document.createElement('span');
        caret.className = 'text-cursor';
        caret.textContent = at < end ? glyphs[row.cells[at * 3]] : ' ';
        p.appendChild(caret);
        if (at + 1 < end) appendRuns(p, row.cells, at + 1, end, false);
      } else {
        appendRuns(p, row.cells, 0, end, false);
      }
    });
    return p;
  }

  // The rows of the text view's last paragraph, which the next row may still
  // go on; the paragraphs before it are in `told`.
  let openRows = [];
  let toldParagraphs = 0;

  function tell(cells) {
    const last = openRows[openRows.length - 1];
    const join = last ? joining(last.cells, cells) : null;
    if (last && join !== null) {
      openRows.push({ cells, join });
      return;
    }
    if (openRows.length) told.appendChild(paragraph(openRows));
    openRows = [{ cells, join: null }];
    toldParagraphs += 1;
    while (toldParagraphs > TOLD_PARAGRAPHS && told.firstChild) {
      told.removeChild(told.firstChild);
      toldParagraphs -= 1;
    }
  }

  // The last paragraph told and the live screen, down to the cursor or the
  // last row with text, with the cursor marked.
  function drawText() {
    let lastRow = live.cursorRow;
    for (let r = ROWS; r > lastRow; --r) {
      if (usedLength(liveRow(r - 1))) { lastRow = r; break; }
    }
    const groups = [];
    let group = openRows.slice();
    let mark = null;
    const marks = [];
    for (let r = 0; r < lastRow; ++r) {
      const cells = liveRow(r);
      const previous = group[group.length - 1];
      const join = previous ? joining(previous.cells, cells) : null;
      if (previous && join === null) {
        groups.push(group);
        marks.push(mark);
        group = [];
        mark = null;
      }
      group.push({ cells, join });
      if (r === live.cursorRow - 1) mark = { index: group.length - 1, column: live.cursorColumn };
    }
    if (group.length) {
      groups.push(group);
      marks.push(mark);
    }
    liveText.textContent = '';
    groups.forEach((each, k) => liveText.appendChild(paragraph(each, marks[k])));
    log.scrollTop = log.scrollHeight;
    placeCursor();
  }

  // --- Views --------------------------------------------------------------

  let textView = false;

  function remembered() {
    try {
      return localStorage.getItem('fablemoor-view');
    } catch (error) {
      return null;  // storage refused: the choice lasts for the visit
    }
  }

  function setView(text, remember) {
    textView = text;
    state.view = text ? 'text' : 'screen';
    document.body.classList.toggle('text-view', text);
    viewButton.setAttribute('aria-pressed', String(text));
    if (remember) {
      try {
        localStorage.setItem('fablemoor-view', state.view);
      } catch (error) { /* kept for the visit */ }
    }
    back = 0;
    fitScreen();
    drawScreen();
    if (text) drawText();
  }

  // --- The dead-end warning ---------------------------------------------

  // The setting the next game starts with, as last chosen in this browser.
  function rememberedWarnings() {
    try {
      return localStorage.getItem('fablemoor-warnings') === 'on';
    } catch (error) {
      return state.warnings;  // storage refused: the choice lasts for the visit
    }
  }

  function showWarnings(on) {
    state.warnings = on;
    warnBox.checked = on;
    try {
      localStorage.setItem('fablemoor-warnings', on ? 'on' : 'off');
    } catch (error) { /* kept for the visit */ }
  }

  function fitWindow() {
    // The on-screen keyboard narrows the visual viewport: the page keeps to
    // it, so the line being typed stays in sight.
    // (A pinch-zoomed page keeps its size.)
    const viewport = window.visualViewport;
    if (!viewport || Math.abs(viewport.scale - 1) < 0.01) {
      document.body.style.height = viewport ? `${Math.round(viewport.height)}px` : '';
    }
    // Until the user chooses, the view follows the window (a phone turned).
    const readable = fittingCell() >= READABLE_CELL;
    if (!remembered() && readable === textView) setView(!readable, false);
    fitScreen();
    if (textView) log.scrollTop = log.scrollHeight;
  }

  // --- The live region --------------------------------------------------

  // Whether the last text told ended inside a line: the prompt, whose line
  // the next text finishes with the typed command.
  let spokenOpen = false;
  const transcript = [];

  function announce(bytes) {
    transcript.push(bytes);
    let text = textOf(bytes);
    if (spokenOpen) {
      const end = text.indexOf('\n');
      text = end < 0 ? '' : text.slice(end + 1);
    }
    if (bytes.length) spokenOpen = bytes[bytes.length - 1] !== 10;
    text = text.replace(/[ \t]+$/gm, '').trim();
    if (!text) return;
    const p = document.createElement('p');
    p.textContent = text;
    spoken.appendChild(p);
    while (spoken.childNodes.length > 20) spoken.removeChild(spoken.firstChild);
  }

  function downloadTranscript() {
    saveBlob(new Blob(transcript, { type: 'text/plain' }), 'fablemoor-transcript.txt');
  }

  function saveBlob(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // --- Saved games ------------------------------------------------------

  let fileSystem = null;  // the running program's
  let syncing = Promise.resolve();
  // Without IndexedDB (some private windows refuse it) the saved games live
  // here for the visit, and go to each new program.
  let lasting = null;  // resolves to true when the browser keeps saved games
  const visitSaves = new Map();

  function probeStorage() {
    lasting = new Promise((resolve) => {
      try {
        const request = indexedDB.open('fablemoor-probe');
        request.onsuccess = () => {
          request.result.close();
          resolve(true);
        };
        request.onerror = () => resolve(false);
        request.onblocked = () => resolve(true);
      } catch (error) {
        resolve(false);
      }
    }).then((kept) => {
      state.storage = kept ? 'indexeddb' : 'memory';
      return kept;
    });
  }

  // The files under `folder` (the autosave's folder too), by their paths.
  function savedFiles(fs, folder, into = new Map()) {
    for (const name of fs.readdir(folder)) {
      if (name === '.' || name === '..') continue;
      const file = `${folder}/${name}`;
      const { mode } = fs.stat(file);
      if (fs.isDir(mode)) savedFiles(fs, file, into);
      else if (fs.isFile(mode)) into.set(file, fs.readFile(file));
    }
    return into;
  }

  // Writes the saved games to the browser's storage, one sync after another.
  function syncSaves(fs, kept) {
    syncing = syncing.then(() => new Promise((resolve) => {
      if (!kept) {
        // What the program holds now, a removed autosave left out.
        visitSaves.clear();
        for (const [file, bytes] of savedFiles(fs, SAVES)) visitSaves.set(file, bytes);
        ++state.syncs;
        resolve();
        return;
      }
      fs.syncfs(false, (error) => {
        if (error) showStatus('Saved games could not be stored in this browser.');
        ++state.syncs;
        resolve();
      });
    }));
    return syncing;
  }

  function loadSaves(fs, kept) {
    if (!kept) {
      for (const [file, bytes] of visitSaves) {
        const folder = file.slice(0, file.lastIndexOf('/'));
        if (!fs.analyzePath(folder).exists) fs.mkdirTree(folder, 0o700);
        fs.writeFile(file, bytes);
      }
      return Promise.resolve();
    }
    return new Promise((resolve) => {
      fs.syncfs(true, (error) => {
        if (error) showStatus('Saved games could not be read from this browser.');
        resolve();
      });
    });
  }

  function saveNames() {
    if (!fileSystem) return [];
    return fileSystem.readdir(SAVES).filter((name) => /\.ADV$/.test(name)).sort();
  }

  function download(name) {
    saveBlob(new Blob([fileSystem.readFile(`${SAVES}/${name}`)], { type: 'application/octet-stream' }),
             name);
  }

  function chooseDownload() {
    const names = saveNames();
    if (names.length === 0) {
      showStatus('No saved games yet: SAVE one first.');
      focusGame();
    } else if (names.length === 1) {
      download(names[0]);
      focusGame();
    } else {
      const list = $('save-list');
      list.textContent = '';
      for (const name of names) {
        const button = document.createElement('button');
        button.value = name;
        button.textContent = name;
        list.appendChild(button);
      }
      const dialog = $('saves');
      dialog.onclose = () => {
        if (dialog.returnValue) download(dialog.returnValue);
        focusGame();
      };
      dialog.returnValue = '';
      dialog.showModal();
    }
  }

  // A saved game's name as LOAD finds it: the noun in capitals and ".ADV".
  function saveFileName(fileName) {
    // A browser names a second download of a file "NAME (1).ADV".
    const noun = fileName.replace(/\.adv$/i, '').replace(/ \(\d+\)$/, '').toUpperCase();
    if (!noun || /[/\\\0 ]/.test(noun)) return null;
    return `${noun}.ADV`;
  }

  async function uploadSave(file) {
    const name = saveFileName(file.name);
    if (!name || !fileSystem) {
      showStatus('That file cannot be a saved game.');
    } else if (file.size > LARGEST_SAVE) {
      showStatus('That file is too large for a saved game.');
    } else {
      const bytes = new Uint8Array(await file.arrayBuffer());
      fileSystem.writeFile(`${SAVES}/${name}`, bytes);
      await syncSaves(fileSystem, await lasting);
      showStatus(`Uploaded; LOAD ${name.slice(0, -4)} plays it.`);
    }
    focusGame();
  }

  // --- Running a game ---------------------------------------------------

  const compiled = (async () => {
    const response = fetch('fablemoor.wasm');
    try {
      return await WebAssembly.compileStreaming(response);
    } catch (error) {
      // A server that does not say application/wasm.
      return WebAssembly.compile(await (await fetch('fablemoor.wasm')).arrayBuffer());
    }
  })();

  let game = null;
  let lastAdventure = null;
  let storageNoted = false;

  function pushKey(code) {
    state.keyAt = performance.now();
    const current = game;
    if (!current) return;
    if (current.titled) {
      // A key cuts the title short and goes no further.
      current.skipTitle();
    } else if (current.ended) {
      startGame(lastAdventure);
    } else if (current.waiter) {
      const wake = current.waiter;
      current.waiter = null;
      state.waiting = false;
      wake(code);
    } else {
      current.keys.push(code);
    }
  }

  // Starts `adventure` ({name, load, detectKey}) in a new program; a game
  // already running is dropped, its last screen kept in the text view.
  function startGame(adventure) {
    lastAdventure = adventure;
    if (game && !game.titled) {
      let end = ROWS;
      while (end > 0 && usedLength(liveRow(end - 1)) === 0) --end;
      scrolled(live.cells.slice(0, end * ROW_BYTES), end);
    }
    let skipTitle = null;
    const skipped = new Promise((resolve) => { skipTitle = resolve; });
    const current = {
      keys: [], waiter: null, ended: false, shown: false, note: '', titled: true, titleRows: null,
      skipTitle,
    };
    game = current;
    state.ended = false;
    state.waiting = false;
    state.started = performance.now();
    state.firstWait = 0;
    state.titleAt = 0;
    state.titleEnd = 0;
    document.body.classList.add('titled');
    showStatus('Loading…');  // until the program draws its title screen
    const bytes = adventure.load();
    const args = [];
    if (seed !== null) args.push('--seed', seed);
    if (adventure.detectKey) args.push('--key', 'auto');
    if (rememberedWarnings()) args.push('--warn-dead-ends');
    args.push(`${ADVENTURES}/${adventure.name}`);
    let ready = null;
    const page = {
      present: (cells, cursorRow, cursorColumn, border) => {
        if (game !== current) return;
        if (!current.shown) {
          showStatus('');
          state.titleAt = performance.now();
        }
        current.shown = true;
        live.cells.set(cells);
        live.cursorRow = cursorRow;
        live.cursorColumn = cursorColumn;
        live.border = border;
        if (current.titled) {
          current.titleRows = Array.from({ length: ROWS }, (_, r) => asciiOf(liveRow(r)));
        } else if (document.body.classList.contains('titled')) {
          document.body.classList.remove('titled');
          fitScreen();
          noteStorage();
        }
        screen.dataset.cursorRow = cursorRow;
        screen.dataset.cursorColumn = cursorColumn;
        cursor.style.background = PALETTE[cells[((cursorRow - 1) * COLUMNS + cursorColumn - 1) * 3 + 1] & 15];
        drawScreen();
        if (textView) drawText();
        state.presentAt = performance.now();
      },
      scrolled: (cells, count) => {
        if (game === current) scrolled(cells, count, current);
      },
      announce: (text) => { if (game === current) announce(text); },
      setGlyphs: (table) => { glyphs = Array.from(table, (code) => String.fromCodePoint(code || 32)); },
      pollKey: () => (current.keys.length ? current.keys.shift() : -1),
      // The next key; with a limit of 0 or more milliseconds, -1 once it has passed.
      nextKey: (limit) => {
        if (!state.firstWait) state.firstWait = performance.now();
        if (current.keys.length) return Promise.resolve(current.keys.shift());
        if (limit === 0) return Promise.resolve(-1);
        return new Promise((resolve) => {
          let timer = null;
          current.waiter = (code) => {
            clearTimeout(timer);
            resolve(code);
          };
          if (limit > 0) {
            timer = setTimeout(() => {
              current.waiter = null;
              if (game === current) state.waiting = false;
              resolve(-1);
            }, limit);
          }
          if (game === current) state.waiting = true;
        });
      },
      // The dead-end warning's setting, as play starts and after each switch.
      // One chosen while the title showed is asked of the game now.
      warnings: (on) => {
        if (game !== current) return;
        const wanted = current.wantedWarnings;
        current.wantedWarnings = undefined;
        showWarnings(on);
        if (wanted !== undefined && wanted !== on) current.keys.push(HOT_KEYS.KeyW);
      },
      note: (text) => {
        current.note = current.loadError ?? text.trim();
        if (game === current) showStatus(current.note);
      },
      get adventureReady() { return ready; },
      finished: (exitStatus, message) => {
        if (game !== current) return;
        current.ended = true;
        state.ended = true;
        const ended = 'The game has ended. Press a key to play again.';
        showStatus(message || (current.note ? `${current.note}. ${ended}` : ended));
      },
    };
    // The title stays until a second has passed since it was drawn and the
    // adventure is there, or until a key or a tap.
    const titleHeld = () => new Promise((resolve) => {
      const left = state.titleAt + TITLE_HOLD - performance.now();
      if (!current.shown || left <= 0) resolve();
      else setTimeout(resolve, left);
    });
    createFablemoor({
      arguments: args,
      fablemoorPage: page,
      instantiateWasm(imports, receive) {
        compiled.then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance))
          .catch((error) => showStatus(`The player could not be loaded: ${error}`));
        return {};
      },
      preRun: [(module) => {
        const fs = module.FS;
        fs.mkdir(SAVES);
        fs.mkdir(ADVENTURES);
        fs.chdir(SAVES);
        if (game === current) fileSystem = fs;
        const mounted = lasting.then((kept) => {
          if (kept) fs.mount(fs.filesystems.IDBFS, {}, SAVES);
          // Every saved game and autosave is written to a temporary file and
          // renamed over the old one: each rename into the saves is a finished
          // SAVE or turn. A removed autosave (the game is over) goes from the
          // storage too, lest a reload bring the finished game back.
          const inSaves = (file) => fs.lookupPath(file).path.startsWith(`${SAVES}/`);
          const rename = fs.rename;
          fs.rename = function renameAndSync(from, to) {
            const result = rename.call(this, from, to);
            if (inSaves(to)) syncSaves(fs, kept);
            return result;
          };
          const unlink = fs.unlink;
          fs.unlink = function unlinkAndSync(file) {
            const autosave = /\.autosave$/.test(file) && fs.analyzePath(file).exists && inSaves(file);
            const result = unlink.call(this, file);
            if (autosave) syncSaves(fs, kept);
            return result;
          };
          return loadSaves(fs, kept);
        });
        const loaded = bytes.then(({ data, error }) => {
          if (data) fs.writeFile(`${ADVENTURES}/${adventure.name}.ADV`, data);
          // The program finds no file and reports the load failure; the
          // note beside the screen says what went wrong instead.
          if (error) current.loadError = error;
        });
        ready = Promise.all([mounted, loaded])
          .then(() => Promise.race([titleHeld(), skipped]))
          .then(() => {
            current.titled = false;
            state.titleEnd = performance.now();
          });
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    }).catch((error) => showStatus(`The player could not start: ${error}`));
  }

  // Rows that left the screen: kept to page back through, and told in the
  // text view (the title screen's rows left out there).
  function scrolled(cells, count, current = null) {
    for (let k = 0; k < count; ++k) {
      const row = cells.slice(k * ROW_BYTES, (k + 1) * ROW_BYTES);
      history.push(row);
      if (current?.titleRows?.length && asciiOf(row) === current.titleRows[0]) {
        current.titleRows.shift();
        continue;
      }
      if (current) current.titleRows = null;
      tell(row);
    }
    if (history.length > HISTORY_ROWS) history.splice(0, history.length - HISTORY_ROWS);
  }

  function noteStorage() {
    if (storageNoted || state.storage !== 'memory') return;
    storageNoted = true;
    showStatus('This browser keeps no saved games here: SAVE keeps them only until the page is closed ' +
               '(Download save takes one along).');
  }

  // The most an adventure database can hold (MaxDatabaseBytes of
  // src/database/scrambled_reader.h): the terminal player reads no further,
  // and the page refuses a larger answer or file instead of holding it.
  const LARGEST_ADVENTURE = 4521145;
  const LARGER = `larger than an adventure can be (at most ${LARGEST_ADVENTURE.toLocaleString('en')} bytes)`;

  // Adventures kept for offline play, by address.
  async function keptCopy(href) {
    try {
      const answer = await (await caches.open(KEPT)).match(href);
      return answer ? new Uint8Array(await answer.arrayBuffer()) : null;
    } catch (error) {
      return null;
    }
  }
  async function keep(href, data) {
    try {
      await (await caches.open(KEPT)).put(href, new Response(data));
    } catch (error) { /* played, only not kept */ }
  }

  // The adventure at `url` (resolved against the page) as {data}, or {error}
  // naming the URL and the cause. Only the page's own site is asked; the
  // answer is read as it streams in and given up at the most a database
  // holds. One read is kept (unless `keepIt` is false) and played from there
  // when the network fails.
  async function fetchAdventure(url, keepIt = true) {
    let target;
    try {
      target = new URL(url, location.href);
    } catch (error) {
      return { error: `Cannot open the adventure "${url}": that is no web address` };
    }
    const refused = (why) => ({ error: `Cannot open the adventure ${target.href}: ${why}` });
    if (target.origin !== location.origin) {
      return refused(`it is on another site (${target.origin}), and the page plays only ` +
                     `adventures from its own site, ${location.origin}`);
    }
    if (target.href.startsWith(new URL(OPENED, location.href).href)) {
      const data = await keptCopy(target.href);
      return data ? { data } : refused('this browser no longer keeps that opened file; open it again');
    }
    let response;
    try {
      // A redirect to another site fails here too.
      response = await fetch(target, { mode: 'same-origin', credentials: 'same-origin' });
    } catch (error) {
      const data = await keptCopy(target.href);
      return data ? { data } : refused(`the network failed (${error.message})`);
    }
    if (new URL(response.url || target.href).origin !== location.origin) {
      response.body?.cancel();
      return refused('the address leads to another site');
    }
    if (!response.ok) {
      response.body?.cancel();
      return refused(`the server answered HTTP ${response.status}${response.statusText ? ` ${response.statusText}` : ''}`);
    }
    const declared = Number(response.headers.get('Content-Length'));
    if (declared > LARGEST_ADVENTURE) {
      response.body?.cancel();
      return refused(`it is ${declared.toLocaleString('en')} bytes, ${LARGER}`);
    }
    const chunks = [];
    let length = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (length + value.length > LARGEST_ADVENTURE) {
          reader.cancel();
          chunks.length = 0;
          return refused(`it is ${LARGER}`);
        }
        chunks.push(value);
        length += value.length;
      }
    } catch (error) {
      return refused(`the download broke off (${error.message})`);
    }
    const data = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      data.set(chunk, at);
      at += chunk.length;
    }
    if (keepIt) keep(target.href, data);
    return { data };
  }

  async function readFile(file) {
    if (file.size > LARGEST_ADVENTURE) return { error: `Cannot open ${file.name}: it is ${LARGER}` };
    try {
      return { data: new Uint8Array(await file.arrayBuffer()) };
    } catch (error) {
      return { error: `Cannot open ${file.name}: it could not be read (${error.message})` };
    }
  }

  // An adventure's name as the player takes it: the file's name without ".ADV".
  function adventureName(fileName) {
    const name = fileName.replace(/^.*[/\\]/, '').replace(/\.adv$/i, '').replace(/\0/g, '');
    return name.trim() ? name : 'ADVENTURE';
  }

  // Plays a file from the disk, and keeps it, so that the page's address
  // plays it again, offline too.
  function openFile(file) {
    if (!file) return;
    const name = adventureName(file.name);
    const data = readFile(file).then(async (result) => {
      if (result.data) {
        const address = `${OPENED}${encodeURIComponent(name)}.ADV`;
        await keep(new URL(address, location.href).href, result.data);
        const query = new URLSearchParams(location.search);
        query.set('adventure', address);
        window.history.replaceState(null, '', `?${query}`);
      }
      return result;
    });
    startGame({ name, load: () => data, detectKey: true });
    focusGame();
  }

  function playDemo() {
    const query = new URLSearchParams(location.search);
    if (query.has('adventure')) {
      query.delete('adventure');
      window.history.replaceState(null, '', query.size ? `?${query}` : location.pathname);
    }
    startGame({ name: 'DEMO', load: () => fetchAdventure('DEMO.ADV', false), detectKey: false });
    focusGame();
  }

  // --- Keys and focus ---------------------------------------------------

  function keyCode(event) {
    if (event.isComposing || event.keyCode === 229) return null;
    if (event.ctrlKey || event.metaKey) return null;
    if (event.altKey) return HOT_KEYS[event.code] ?? null;
    if (event.shiftKey && event.key === 'ArrowUp') return KEY.pageUp;
    if (event.shiftKey && event.key === 'ArrowDown') return KEY.pageDown;
    if (event.key in NAMED_KEYS) return NAMED_KEYS[event.key];
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      return code >= 32 && code <= 126 ? code : KEY.other;
    }
    return null;
  }

  // A key as the terminal takes it: PgUp and PgDn page back through what
  // scrolled off (the text view scrolls); any other key shows the live
  // screen again and goes on to the game.
  function takeKey(code) {
    if (code === KEY.pageUp || code === KEY.pageDown) {
      const up = code === KEY.pageUp;
      if (textView) log.scrollBy({ top: (up ? -0.9 : 0.9) * log.clientHeight });
      else pageBack((up ? 1 : -1) * (ROWS - 2));
      return;
    }
    if (back > 0) {
      back = 0;
      drawScreen();
    }
    pushKey(code);
  }

  keys.addEventListener('keydown', (event) => {
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    takeKey(code);
  });
  // Typing that comes without key events of its own: soft keyboards, pasting.
  keys.addEventListener('input', () => {
    for (const character of keys.value) {
      const code = character.codePointAt(0);
      if (character === '\n') takeKey(KEY.enter);
      else takeKey(code >= 32 && code <= 126 ? code : KEY.other);
    }
    keys.value = '';
  });

  function focusGame() {
    if (!document.querySelector('dialog[open]')) keys.focus({ preventScroll: true });
  }
  // Focus goes back to the game when it falls to nothing (a button removed,
  // a dialog closed), not when the keyboard moves it to a control.
  keys.addEventListener('blur', () => setTimeout(() => {
    const active = document.activeElement;
    if (!active || active === document.body) focusGame();
  }, 0));
  frame.addEventListener('click', () => {
    if (game?.titled) game.skipTitle();
    focusGame();
  });
  window.addEventListener('focus', () => {
    if (!document.activeElement || document.activeElement === document.body) focusGame();
  });
  window.addEventListener('resize', fitWindow);
  window.visualViewport?.addEventListener('resize', fitWindow);

  // The mouse wheel and a swipe page back in the screen view.
  frame.addEventListener('wheel', (event) => {
    if (textView) return;
    const lines = event.deltaMode === 1 ? event.deltaY : event.deltaY / Math.max(cellHeight, 1);
    const rowsBack = -Math.sign(lines) * Math.max(1, Math.round(Math.abs(lines)));
    if (pageBack(rowsBack)) event.preventDefault();
  }, { passive: false });
  // The screen leaves upward and downward swipes to the page (touch-action):
  // they page back as the wheel does.
  let swipe = null;
  screen.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch' || textView) return;
    swipe = { id: event.pointerId, y: event.clientY, back };
  });
  screen.addEventListener('pointermove', (event) => {
    if (!swipe || event.pointerId !== swipe.id) return;
    const wanted = swipe.back + Math.round((event.clientY - swipe.y) / Math.max(cellHeight, 1));
    pageBack(wanted - back);
  });
  for (const ending of ['pointerup', 'pointercancel']) {
    screen.addEventListener(ending, () => { swipe = null; });
  }

  // A click or tap on a button leaves the keys, and a phone's keyboard,
  // with the game; the keyboard's Tab still moves the focus to each.
  for (const button of document.querySelectorAll('.bar button, #touch button, #touch .toggle')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  // The touch buttons send the keys they stand for.
  for (const button of document.querySelectorAll('#touch button[data-key]')) {
    button.addEventListener('click', () => {
      takeKey(Number(button.dataset.key));
      if (document.activeElement === button) return;  // reached by keyboard: stay on it
      focusGame();
    });
  }

  // The check box switches the warning as Alt-W does. While a game plays, the
  // game switches it and says so, and the box shows what the game says (a key
  // the game does not take, at a question, changes nothing); otherwise it is
  // the choice for the game to come. A click or tap leaves the keys with the
  // game, as the buttons do; the keyboard's Space stays on the box.
  let warnClicked = false;
  warnBox.closest('.toggle').addEventListener('pointerdown', () => { warnClicked = true; });
  warnBox.addEventListener('change', () => {
    const wanted = warnBox.checked;
    const current = game;
    if (current && !current.titled && !current.ended) {
      warnBox.checked = state.warnings;
      takeKey(HOT_KEYS.KeyW);
    } else {
      if (current?.titled) current.wantedWarnings = wanted;
      showWarnings(wanted);
    }
    if (warnClicked || document.activeElement !== warnBox) focusGame();
    warnClicked = false;
  });

  viewButton.addEventListener('click', () => {
    setView(!textView, true);
    if (document.activeElement !== viewButton) focusGame();
  });
  $('transcript').addEventListener('click', () => {
    downloadTranscript();
    if (document.activeElement !== $('transcript')) focusGame();
  });

  const opener = $('opener');
  $('open').addEventListener('click', () => {
    opener.returnValue = '';
    opener.showModal();
  });
  opener.addEventListener('close', () => {
    if (opener.returnValue === 'file') $('open-file').click();
    else if (opener.returnValue === 'demo') playDemo();
    else focusGame();
  });
  $('open-file').addEventListener('change', (event) => {
    openFile(event.target.files[0]);
    event.target.value = '';
  });
  $('download').addEventListener('click', chooseDownload);
  $('upload').addEventListener('click', () => $('upload-file').click());
  $('upload-file').addEventListener('change', (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) uploadSave(file);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    frame.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => frame.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    frame.classList.remove('dragging');
    openFile(event.dataTransfer.files[0]);
  });

  // The page, its program and the demo are kept for offline play.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('fablemoor-sw.js').catch((error) =>
      console.warn(`The page will not play offline: ${error}`));
  }

  probeStorage();
  warnBox.checked = state.warnings = rememberedWarnings();
  fitScreen();
  const chosen = remembered();
  setView(chosen ? chosen === 'text' : fittingCell() < READABLE_CELL, false);
  focusGame();
  const url = params.get('adventure');
  if (url) {
    let name = 'ADVENTURE';
    try {
      name = adventureName(decodeURIComponent(new URL(url, location.href).pathname));
    } catch (error) { /* the fetch says what is wrong with it */ }
    startGame({ name, load: () => fetchAdventure(url), detectKey: true });
  } else {
    startGame({ name: 'DEMO', load: () => fetchAdventure('DEMO.ADV', false), detectKey: false });
  }
})();
