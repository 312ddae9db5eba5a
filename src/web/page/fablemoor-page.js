// The page's side of the browser face: draws the 80x25 screen the program
// presents, turns the browser's keys into the player's key codes, keeps the
// saved games in the browser's storage, and starts adventures (the demo, one
// named by ?adventure=URL, or one the user opens).
'use strict';

(() => {
  const ROWS = 25;
  const COLUMNS = 80;
  // The player's key codes (src/console/keyboard.h).
  const KEY = {
    backspace: 8, enter: 13, escape: 27, left: 0x14b, up: 0x103, down: 0x102,
    pageUp: 0x153, pageDown: 0x152, other: 0x200,
  };
  const HOT_KEYS = { KeyU: 0x180, KeyN: 0x181, KeyX: 0x182, KeyH: 0x183, KeyT: 0x184 };
  const NAMED_KEYS = {
    Enter: KEY.enter, Backspace: KEY.backspace, Escape: KEY.escape, ArrowLeft: KEY.left,
    ArrowUp: KEY.up, ArrowDown: KEY.down, PageUp: KEY.pageUp, PageDown: KEY.pageDown,
    ArrowRight: KEY.other, Tab: KEY.other, Delete: KEY.other, Home: KEY.other, End: KEY.other,
    Insert: KEY.other,
  };
  const PALETTE = ['#000', '#00a', '#0a0', '#0aa', '#a00', '#a0a', '#a50', '#aaa',
                   '#555', '#55f', '#5f5', '#5ff', '#f55', '#f5f', '#ff5', '#fff'];
  const SAVES = '/saves';
  const ADVENTURES = '/adventures';
  const SMALLEST_CELL = 6;  // pixels across; below it the screen scrolls instead
  const LARGEST_SAVE = 64 * 1024;

  const params = new URLSearchParams(location.search);
  const seed = params.get('seed');
  const $ = (id) => document.getElementById(id);
  const screen = $('screen');
  const cursor = $('cursor');
  const keys = $('keys');
  const frame = $('frame');
  const spoken = $('spoken');
  const status = $('status');
  const narrowNote = $('narrow');

  // What the test, the measurements and the curious can look at. Times are
  // performance.now() values: the game's start, its first wait for a key, the
  // last key and the last drawing of the screen.
  const state = {
    syncs: 0, waiting: false, ended: false, started: 0, firstWait: 0, keyAt: 0, presentAt: 0,
  };
  window.fablemoor = state;

  // --- The screen -------------------------------------------------------

  let glyphs = Array.from({ length: 256 }, (_, code) =>
    code >= 32 && code < 127 ? String.fromCharCode(code) : ' ');
  const rows = [];
  const shownCells = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement('div');
    row.className = 'row';
    row.textContent = ' '.repeat(COLUMNS);
    screen.insertBefore(row, cursor);
    rows.push(row);
    shownCells.push(new Uint8Array(COLUMNS * 3).fill(255));
  }
  let cellWidth = 0;
  let cellHeight = 0;
  let cursorAt = { row: 1, column: 1 };

  // Plain text lines as the screen's glyphs.
  function textOf(bytes) {
    let text = '';
    for (const code of bytes) text += code === 10 ? '\n' : glyphs[code];
    return text;
  }

  // One span for each run of cells of the same colours.
  function drawRow(r, cells) {
    const row = rows[r];
    row.textContent = '';
    let start = 0;
    while (start < COLUMNS) {
      const fg = cells[start * 3 + 1];
      const bg = cells[start * 3 + 2];
      let end = start + 1;
      while (end < COLUMNS && cells[end * 3 + 1] === fg && cells[end * 3 + 2] === bg) ++end;
      const span = document.createElement('span');
      span.className = `f${fg & 15} b${bg & 7}${fg & 16 ? ' blink' : ''}`;
      let text = '';
      for (let c = start; c < end; ++c) text += glyphs[cells[c * 3]];
      span.textContent = text;
      row.appendChild(span);
      start = end;
    }
  }

  function placeCursor() {
    cursor.style.left = `${(cursorAt.column - 1) * cellWidth}px`;
    cursor.style.top = `${(cursorAt.row - 1) * cellHeight + Math.round(cellHeight * 0.8)}px`;
    cursor.style.width = `${cellWidth}px`;
    cursor.style.height = `${Math.max(2, Math.round(cellHeight / 8))}px`;
    const x = screen.offsetLeft + (cursorAt.column - 1) * cellWidth;
    keys.style.left = `${x}px`;
    keys.style.top = `${screen.offsetTop + (cursorAt.row - 1) * cellHeight}px`;
    // A screen wider than the window keeps the cursor in view.
    if (x < frame.scrollLeft || x + cellWidth > frame.scrollLeft + frame.clientWidth) {
      frame.scrollLeft = Math.max(0, x - frame.clientWidth / 2);
    }
  }

  function present(cells, cursorRow, cursorColumn, border) {
    for (let r = 0; r < ROWS; ++r) {
      const rowCells = cells.subarray(r * COLUMNS * 3, (r + 1) * COLUMNS * 3);
      const shown = shownCells[r];
      let same = true;
      for (let k = 0; k < rowCells.length; ++k) {
        if (rowCells[k] !== shown[k]) { same = false; break; }
      }
      if (same) continue;
      shown.set(rowCells);
      drawRow(r, rowCells);
    }
    cursorAt = { row: cursorRow, column: cursorColumn };
    screen.dataset.cursorRow = cursorRow;
    screen.dataset.cursorColumn = cursorColumn;
    const under = cells[((cursorRow - 1) * COLUMNS + cursorColumn - 1) * 3 + 1];
    cursor.style.background = PALETTE[under & 15];
    frame.style.background = PALETTE[border & 15];
    placeCursor();
    state.presentAt = performance.now();
  }

  // The largest whole-pixel cell that lets the screen fit the window, each
  // cell as wide as the font's characters are made to be.
  function fitScreen() {
    const width = frame.clientWidth;
    const height = frame.clientHeight;
    const cell = Math.max(SMALLEST_CELL, Math.floor(Math.min(width / COLUMNS, height / (ROWS * 2))));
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
    narrowNote.hidden = cell * COLUMNS <= width;
    placeCursor();
  }

  // --- The live region --------------------------------------------------

  function announce(bytes) {
    const text = textOf(bytes).replace(/[ \t]+$/gm, '').trim();
    if (!text) return;
    const paragraph = document.createElement('p');
    paragraph.textContent = text;
    spoken.appendChild(paragraph);
    while (spoken.childNodes.length > 20) spoken.removeChild(spoken.firstChild);
  }

  // --- Saved games ------------------------------------------------------

  let fileSystem = null;  // the running program's
  let syncing = Promise.resolve();

  // Writes the saved games to the browser's storage, one sync after another.
  function syncSaves(fs) {
    syncing = syncing.then(() => new Promise((resolve) => {
      fs.syncfs(false, (error) => {
        if (error) showStatus('Saved games could not be stored in this browser.');
        ++state.syncs;
        resolve();
      });
    }));
    return syncing;
  }

  function loadSaves(fs) {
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
    const bytes = fileSystem.readFile(`${SAVES}/${name}`);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function chooseDownload() {
    const names = saveNames();
    if (names.length === 0) {
      showStatus('No saved games yet: SAVE one first.');
    } else if (names.length === 1) {
      download(names[0]);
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
      await syncSaves(fileSystem);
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

  function pushKey(code) {
    state.keyAt = performance.now();
    const current = game;
    if (!current) return;
    if (current.ended) {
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
  // already running is dropped.
  function startGame(adventure) {
    lastAdventure = adventure;
    const current = { keys: [], waiter: null, ended: false, shown: false, note: '' };
    game = current;
    state.ended = false;
    state.waiting = false;
    state.started = performance.now();
    state.firstWait = 0;
    showStatus('Loading…');  // until the program draws its title screen
    const bytes = adventure.load();
    const args = [];
    if (seed !== null) args.push('--seed', seed);
    if (adventure.detectKey) args.push('--key', 'auto');
    args.push(`${ADVENTURES}/${adventure.name}`);
    let ready = null;
    const page = {
      present: (...values) => {
        if (game !== current) return;
        if (!current.shown) showStatus('');
        current.shown = true;
        present(...values);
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
      note: (text) => {
        current.note = text.trim();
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
        fs.mount(fs.filesystems.IDBFS, {}, SAVES);
        fs.mkdir(ADVENTURES);
        fs.chdir(SAVES);
        // Every saved game is written to a temporary file and renamed over
        // the old one: each rename into the saves is a finished SAVE.
        const rename = fs.rename;
        fs.rename = function renameAndSync(from, to) {
          const result = rename.call(this, from, to);
          if (fs.lookupPath(to).path.startsWith(`${SAVES}/`)) syncSaves(fs);
          return result;
        };
        if (game === current) fileSystem = fs;
        ready = Promise.all([loadSaves(fs), bytes.then((data) => {
          if (data) fs.writeFile(`${ADVENTURES}/${adventure.name}.ADV`, data);
        })]);
      }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    }).catch((error) => showStatus(`The player could not start: ${error}`));
  }

  async function fetchBytes(url) {
    try {
      const response = await fetch(url);
      if (!response.ok) return null;
      return new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      return null;
    }
  }

  // An adventure's name as the player takes it: the file's name without ".ADV".
  function adventureName(fileName) {
    const name = fileName.replace(/^.*[/\\]/, '').replace(/\.adv$/i, '').replace(/\0/g, '');
    return name.trim() ? name : 'ADVENTURE';
  }

  function openFile(file) {
    if (!file) return;
    const data = file.arrayBuffer().then((buffer) => new Uint8Array(buffer));
    startGame({ name: adventureName(file.name), load: () => data, detectKey: true });
    focusGame();
  }

  // --- Keys and focus ---------------------------------------------------

  function keyCode(event) {
    if (event.isComposing || event.keyCode === 229) return null;
    if (event.ctrlKey || event.metaKey) return null;
    if (event.altKey) return HOT_KEYS[event.code] ?? null;
    if (event.key in NAMED_KEYS) return NAMED_KEYS[event.key];
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      return code >= 32 && code <= 126 ? code : KEY.other;
    }
    return null;
  }

  keys.addEventListener('keydown', (event) => {
    const code = keyCode(event);
    if (code === null) return;
    event.preventDefault();
    pushKey(code);
  });
  // Typing that comes without key events of its own: soft keyboards, pasting.
  keys.addEventListener('input', () => {
    for (const character of keys.value) {
      const code = character.codePointAt(0);
      if (character === '\n') pushKey(KEY.enter);
      else pushKey(code >= 32 && code <= 126 ? code : KEY.other);
    }
    keys.value = '';
  });

  function focusGame() {
    if (!$('saves').open) keys.focus({ preventScroll: true });
  }
  keys.addEventListener('blur', () => setTimeout(() => {
    const active = document.activeElement;
    if (!active || active === document.body) focusGame();
  }, 0));
  frame.addEventListener('click', focusGame);
  window.addEventListener('focus', focusGame);
  window.addEventListener('resize', fitScreen);

  function showStatus(text) { status.textContent = text; }

  $('open').addEventListener('click', () => $('open-file').click());
  $('open-file').addEventListener('change', (event) => {
    openFile(event.target.files[0]);
    event.target.value = '';
  });
  $('download').addEventListener('click', () => { chooseDownload(); focusGame(); });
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

  fitScreen();
  focusGame();
  const url = params.get('adventure');
  if (url) {
    startGame({ name: adventureName(new URL(url, location.href).pathname), load: () => fetchBytes(url),
                detectKey: true });
  } else {
    startGame({ name: 'DEMO', load: () => fetchBytes('DEMO.ADV'), detectKey: false });
  }
})();
