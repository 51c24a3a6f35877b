'use strict';
// The page around the KERVO module: the canvas the browser host draws on, the DOM's mouse and
// keyboard handed to the host's queue, the bell, full screen, the folder of saved pointers kept in
// IndexedDB, opening files, and kervo-msh's commands for the last pointer saved or opened.
(function () {
  // The folders of the page's file system, as web/folders.h names them.
  const SAVED = '/pointers', OPENED = '/opened', EXPORTS = '/exports';
  const W = 640, H = 480;
  // What a reload hands the next page, the file to open, goes in the tab's name after this mark:
  // the name outlives a reload and is no site data, which a browser may block.
  const OPEN_MARK = 'kervo-open:';

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const tryCanvas = $('try-screen');

  // What tests and benchmarks read: frames put on the canvas, when, and how the run went.
  const state = window.kervoPage = {
    frames: 0, firstFrameMs: null, lastFrameMs: null, running: false, status: null,
    messages: [],
    // The downloads begun, each as its name and when (ms since the epoch, as files' times go),
    // and how many are yet to begin.
    downloads: [], downloadsWaiting: () => downloads.length,
    // How often the program has come to wait for input, and whether all it drew is on the canvas.
    settles: 0, painted: () => areas.length === 0,
    // The bells the program rang, and the tones that sounded for them.
    bells: 0, tones: 0,
  };

  // ---- The screen: the host's areas, put on the canvas in order at the next animation frame.
  // Each area is an image of its own size: a dirty rectangle of a whole-screen image would have
  // the browser copy all of it at each put.
  let areas = [];
  function show(pixels, x, y, w, h) {
    if (areas.length === 0) requestAnimationFrame(paint);
    areas.push([new ImageData(new Uint8ClampedArray(pixels), w, h), x, y]);
  }
  function paint() {
    for (const [image, x, y] of areas) context.putImageData(image, x, y);
    areas = [];
    state.lastFrameMs = performance.now();
    if (state.frames++ === 0) state.firstFrameMs = state.lastFrameMs;
  }

  // Each VGA pixel a square of a whole number of device pixels, the largest the stage's width
  // and the window's height have room for, at least one: so the grid's one-pixel lines come out
  // equally wide at any scaling of the screen (125%, 150%, ...), not one or two device pixels.
  // It is centred on whole device pixels too, in the stage's width and the window's height.
  // The try view, while shown, shares the stage at the same scale: beside the editor's screen or
  // below it, whichever shows both larger, and where that is alike, whichever needs no scrolling.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const wide = $('stage').clientWidth * ratio;
    const high = document.documentElement.clientHeight * ratio;
    const views = [canvas, tryCanvas].filter((c) => !c.hidden);
    const n = views.length;
    const scaleIn = (w, h) => Math.max(1, Math.floor(Math.min(w / W, h / H) + 1e-6));
    const across = scaleIn(wide / n, high), down = scaleIn(wide, high / n);
    const beside = across > down || (across === down && W * across * n <= wide);
    const scale = beside ? across : down;
    const [roomWide, roomHigh] = beside ? [wide / n, high] : [wide, high / n];
    const margin = (room, size) => Math.max(0, Math.floor((room - size) / 2)) / ratio + 'px';
    $('stage').style.flexDirection = beside ? 'row' : 'column';
    for (const c of views) {
      c.style.width = W * scale / ratio + 'px';
      c.style.height = H * scale / ratio + 'px';
      c.style.margin = margin(roomHigh, H * scale) + ' ' + margin(roomWide, W * scale);
    }
  }
  // Again when the window moves to a screen of another scaling, or the page is zoomed.
  function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      watchRatio();
    }, {once: true});
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  new ResizeObserver(fit).observe($('stage'));
  watchRatio();
  fit();

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      $('stage').requestFullscreen().catch(() => {});
    }
  }

  // ---- Waiting: the program sleeps until an event is queued or its time is up.
  let waker = null, timer = 0;
  const wakeups = new MessageChannel();
  wakeups.port1.onmessage = wake;
  function sleep(ms, wakeUp) {
    waker = wakeUp;
    timer = setTimeout(wake, Math.max(0, ms));
  }
  function wake() {
    if (!waker) return;
    const resume = waker;
    waker = null;
    clearTimeout(timer);
    resume();
  }
  // The handlers never run the program themselves: it resumes in a task of its own.
  function nudge() {
    if (waker) wakeups.port2.postMessage(0);
  }

  // Calls the module's function with the strings as C strings. Not ccall: while the program
  // sleeps, ccall takes every call for one that went to sleep and hands back a promise.
  function withStrings(fn, ...strings) {
    const pointers = strings.map((text) => Module.allocateUTF8(text));
    try {
      return fn(...pointers);
    } finally {
      for (const p of pointers) Module._free(p);
    }
  }

  // ---- The mouse: screen pixels at any scale; a press keeps the pointer until the release.
  function pointer(e) {
    if (!state.running) return;
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * W / r.width);
    const y = Math.floor((e.clientY - r.top) * H / r.height);
    Module._kervo_web_pointer(x, y, e.buttons & 7);
    nudge();
  }
  canvas.addEventListener('pointerdown', (e) => {
    startAudio();
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (err) {
      // A pointer the browser no longer knows: its release comes here anyway.
    }
    canvas.focus();
    e.preventDefault();
    pointer(e);
  });
  canvas.addEventListener('pointermove', pointer);
  canvas.addEventListener('pointerup', pointer);
  canvas.addEventListener('pointercancel', lostFocus);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  function lostFocus() {
    if (!state.running) return;
    Module._kervo_web_blur();
    nudge();
  }
  window.addEventListener('blur', lostFocus);

  // ---- The keyboard: every key the program takes is kept from the browser's shortcuts.
  const formField = (t) => t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement ||
                           t instanceof HTMLSelectElement;
  function key(e, down) {
    if (!state.running || formField(e.target)) return;
    if (down && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                 (e.getModifierState('NumLock') ? 8 : 0) |
                 (e.getModifierState('AltGraph') ? 16 : 0) | (e.metaKey ? 32 : 0);
    const mine = withStrings((code, name) => Module._kervo_web_key(down ? 1 : 0, code, name, mods),
                             e.code, e.key);
    if (mine) e.preventDefault();
    nudge();
  }
  document.addEventListener('keydown', (e) => {
    startAudio();
    key(e, true);
  });
  document.addEventListener('keyup', (e) => key(e, false));

  // ---- The bell: a short square wave, once the page may play sound (after a gesture).
  let audio = null, soundingUntil = 0;
  function startAudio() {
    if (audio === null) {
      try {
        audio = new AudioContext();
      } catch (err) {
        audio = false;
      }
    }
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function beep() {
    state.bells++;
    if (!audio || audio.state !== 'running' || audio.currentTime < soundingUntil) return;
    state.tones++;
    const tone = audio.createOscillator(), level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    level.gain.value = 0.08;
    tone.connect(level).connect(audio.destination);
    soundingUntil = audio.currentTime + 0.1;
    tone.start();
    tone.stop(soundingUntil);
  }

  // ---- PNG pictures through the browser's own encoder: the bytes, or null.
  function encodePng(rgba, w, h) {
    try {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), w, h), 0, 0);
      return Uint8Array.from(atob(c.toDataURL('image/png').split(',')[1]), (ch) => ch.charCodeAt(0));
    } catch (err) {
      return null;
    }
  }

  // ---- Messages: what an event brings replaces what the one before said (the lines of one
  // event stay together), so that an old error is gone once something else has happened.
  let saidNow = false;
  function say(text, isError) {
    if (!saidNow) {
      $('message').replaceChildren();
      saidNow = true;
      setTimeout(() => { saidNow = false; });
    }
    const p = document.createElement('p');
    p.textContent = text;
    if (isError) p.className = 'error';
    $('message').append(p);
  }
  // What holds for the rest of the visit, above the last event's message.
  function standing(text) {
    $('standing').textContent = text;
    $('standing').hidden = false;
  }
  function button(label, action) {
    const b = document.createElement('button');
    b.textContent = label;
    b.addEventListener('click', action);
    return b;
  }
  // A pointer's name in a list: a click chooses it for kervo-msh.
  function nameLink(name, onChoose) {
    const a = document.createElement('a');
    a.className = 'name';
    a.href = '#';
    a.textContent = name;
    a.title = 'Check and export this pointer';
    a.addEventListener('click', (e) => {
      e.preventDefault();
      onChoose();
    });
    return a;
  }

  // ---- Files: downloads, the folder kept in IndexedDB, the list of saved pointers.
  // One download at a time, the next a while after the one before has started: WebKit keeps only
  // the last of downloads begun in one task (NAME.xbm and NAME_mask.xbm), and the page is told
  // nothing of a download's progress to wait for. Measured in WebKitGTK 2.50: begun in one task
  // the first was lost in 5 runs of 5, by setTimeout 0 in 4 of 5; 1, 5 or 10 ms apart both came
  // in 20 runs of 20. A second is far beyond that on a machine however busy.
  const DOWNLOAD_GAP_MS = 1000;
  const downloads = [];  // not begun yet
  let spacing = false;
  function download(name, bytes) {
    downloads.push([name, bytes]);
    if (!spacing) startDownload();
  }
  function startDownload() {
    const [name, bytes] = downloads.shift();
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    state.downloads.push([name, Date.now()]);
    spacing = true;
    setTimeout(() => {
      spacing = false;
      if (downloads.length > 0) startDownload();
    }, DOWNLOAD_GAP_MS);
  }

  // Whether the folder goes to IndexedDB: not where the browser blocks the site's data, nor once
  // another tab has taken the folder.
  let kept = true;
  function keeping() {
    if (kept && !stillHeld()) {
      kept = false;
      standing('KERVO was started in another tab, which keeps the folder now: pointers saved ' +
               'here are still downloaded, but no longer kept in this browser.');
    }
    return kept;
  }
  let syncing = null, syncAgain = false;
  // Writes the folder to IndexedDB; resolves once what was there when asked is kept.
  function persist() {
    if (!keeping()) return Promise.resolve();
    if (syncing) {
      syncAgain = true;
      return syncing;
    }
    syncing = new Promise((resolve) => {
      FS.syncfs(false, () => {
        syncing = null;
        if (syncAgain) {
          syncAgain = false;
          persist().then(resolve);
        } else {
          resolve();
        }
      });
    });
    return syncing;
  }

  const isPointer = (name) => /\.msh$/i.test(name);
  // Name -> modification time of each file in the folder.
  function listing() {
    const files = new Map();
    for (const name of FS.readdir(SAVED)) {
      if (name === '.' || name === '..') continue;
      const st = FS.stat(SAVED + '/' + name);
      if (FS.isFile(st.mode)) files.set(name, st.mtime.getTime());
    }
    return files;
  }
  let known = new Map();

  // The program waits for input: pointers saved since the last look are downloaded at once, and
  // any change to the folder goes to IndexedDB.
  function settled() {
    state.settles++;
    const now = listing();
    let changed = now.size !== known.size, listChanged = false;
    for (const [name, mtime] of now) {
      if (known.get(name) === mtime) continue;
      changed = true;
      if (!isPointer(name)) continue;
      listChanged = true;
      const bytes = FS.readFile(SAVED + '/' + name);
      download(name, bytes);
      toFolder(name, bytes);
      say('Saved ' + name + ' and downloaded it.');
      choose(SAVED, name);
    }
    for (const name of known.keys()) {
      if (!now.has(name) && isPointer(name)) listChanged = true;
    }
    known = now;
    if (listChanged) listSaved();
    if (changed) persist();
  }

  function listSaved() {
    const list = $('saved');
    list.replaceChildren();
    const names = [...listing().keys()].filter(isPointer).sort();
    for (const name of names) {
      const li = document.createElement('li');
      const include = document.createElement('input');
      include.type = 'checkbox';
      include.className = 'include';
      include.value = name;
      include.title = 'Put this pointer in the one table file of those ticked';
      include.setAttribute('aria-label', 'include ' + name);
      li.append(include, nameLink(name, () => choose(SAVED, name)),
                button('Open', () => openBytes(name, FS.readFile(SAVED + '/' + name))),
                button('Download', () => download(name, FS.readFile(SAVED + '/' + name))),
                button('Remove', () => {
                  FS.unlink(SAVED + '/' + name);
                  known.delete(name);
                  say('Removed ' + name + ' from this browser.');
                  listSaved();
                  persist();
                }));
      list.append(li);
    }
    if (names.length === 0) list.textContent = 'Nothing yet.';
  }

  // ---- kervo-msh, run by the module for the pointer chosen.
  let chosen = null;
  // The status, standard output and standard error of the module's command (kervo-msh's by
  // default) for the arguments in the folder.
  function msh(folder, args, command = Module._kervo_web_msh) {
    const r = withStrings((f, a) => Module.UTF8ToString(command(f, a)), folder, args.join('\n'));
    const [head, err] = r.split('\x1e');
    const lf = head.indexOf('\n');
    return {status: Number(head.slice(0, lf)), out: head.slice(lf + 1), err: err};
  }
  function choose(folder, name) {
    chosen = {folder, name};
    $('pointer').textContent = 'Pointer: ' + name;
    // A gallery pointer comes with its hot spot, and one given to a pointer before is its own.
    const hot = givenHotSpots.get(name) || hotSpots.get(name);
    if (hot) [$('hot-x').value, $('hot-y').value] = hot;
    const r = msh(folder, ['check', name]);
    $('check').textContent = (r.out + r.err).trim();
    $('check').className = r.status === 0 ? '' : 'error';
    $('notes').textContent = '';
    tryChosen();
  }
  // The hot spot typed for each pointer, which goes with it into one include of several.
  const givenHotSpots = new Map();
  for (const id of ['hot-x', 'hot-y']) {
    $(id).addEventListener('change', () => {
      if (chosen) givenHotSpots.set(chosen.name, [$('hot-x').value, $('hot-y').value]);
    });
  }
  const DOS_FORMATS = ['c', 'nasm', 'masm', 'pascal', 'basic'];
  const ticked = () => [...document.querySelectorAll('#saved .include:checked')].map((c) => c.value);
  // kervo-msh's arguments for the format, written to out: the pointers ticked in the list for a
  // DOS table file, one table each with its hot spot, or else the one chosen, with the hot spot
  // box and the table name.
  function exportArgs(format, out) {
    const hot = $('hot-x').value + ',' + $('hot-y').value;
    if (format === 'com') return {folder: chosen.folder, args: ['com', chosen.name, '--hotspot', hot, '-o', out]};
    const several = DOS_FORMATS.includes(format) ? ticked() : [];
    const files = several.length > 0 ? several : [chosen.name];
    const folder = several.length > 0 ? SAVED : chosen.folder;
    const args = ['export', ...files, '--format', format];
    if (out) args.push('-o', out);
    if (files.length > 1) {
      const tables = exportNames(format, files).slice(1);
      files.forEach((file, i) => {
        const h = givenHotSpots.get(file) || hotSpots.get(file);
        if (h) args.push('--hotspot', tables[i] + '=' + h.join(','));
      });
    } else if (format !== 'png') {
      args.push('--hotspot', hot);
    }
    const table = $('table-name').value;
    if (DOS_FORMATS.includes(format) && files.length === 1 && table !== '') args.push('--name', table);
    return {folder, args, files};
  }
  // The name kervo-msh export gives the format's file without -o, then the tables' names.
  function exportNames(format, files) {
    return withStrings((f, n) => Module.UTF8ToString(Module._kervo_web_export_names(f, n)), format,
                       files.join('\n')).split('\n');
  }
  function exportAs(format) {
    if (!chosen) return;
    const name = format === 'com' ? 'SHOW.COM' : exportNames(format, exportArgs(format).files)[0];
    const {folder, args} = exportArgs(format, EXPORTS + '/' + name);
    const r = writingIn(EXPORTS, () => msh(folder, args));
    $('notes').textContent = (r.out + r.err).trim();
    $('notes').className = r.status === 0 ? '' : 'error';
    writingIn(EXPORTS, () => {
      for (const file of FS.readdir(EXPORTS)) {
        if (file === '.' || file === '..') continue;
        download(file, FS.readFile(EXPORTS + '/' + file));
        FS.unlink(EXPORTS + '/' + file);
      }
    });
  }
  for (const b of document.querySelectorAll('.exports button')) {
    b.addEventListener('click', () => exportAs(b.dataset.format));
  }

  // ---- Copy: a text export, on standard output, to the clipboard.
  function copyAs(format) {
    if (!chosen) return;
    const {folder, args, files} = exportArgs(format, '-');
    const r = msh(folder, args);
    $('notes').className = r.status === 0 ? '' : 'error';
    $('notes').textContent = r.err.trim();
    if (r.status !== 0) return;
    const name = exportNames(format, files)[0];
    const copied = () => say('Copied ' + name + ' to the clipboard.');
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(r.out).then(copied, () => copyBySelection(r.out, copied));
    } else {
      copyBySelection(r.out, copied);
    }
  }
  // Where the page may not write the clipboard itself (no secure context), the text is selected
  // and copied as the browser's own Copy would.
  function copyBySelection(text, copied) {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    const ok = document.execCommand('copy');
    area.remove();
    if (ok) {
      copied();
    } else {
      say('This browser let the page copy nothing: use Download.', true);
    }
  }
  for (const b of document.querySelectorAll('.copies button')) {
    b.addEventListener('click', () => copyAs(b.dataset.copy));
  }

  // ---- Try it: the chosen pointer on kervo-msh try's test screen, beside the editor, drawn by
  // the module's mouse driver where the user's mouse is over the view. It is drawn again for
  // another pointer, a save, another hot spot or palette; a move costs one frame's drawing of
  // the pointer's area, at the next animation frame, and a still mouse nothing.
  const tryContext = tryCanvas.getContext('2d', {alpha: false});
  let tryAt = [W / 2, H / 2], tryMoved = false;
  const moduleUp = () => state.running || state.status !== null;
  function tryShow(pixels, x, y, w, h) {
    tryContext.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), x, y);
  }
  function tryChosen() {
    if (tryCanvas.hidden || !moduleUp()) return;
    const notes = $('try-notes');
    notes.className = 'error';
    if (!chosen) {
      notes.textContent = 'Save or open a pointer to try it.';
      tryContext.fillRect(0, 0, W, H);
      return;
    }
    const hot = $('hot-x').value + ',' + $('hot-y').value;
    const r = msh(chosen.folder, ['--hotspot', hot, '--palette', $('try-palette').value, '--',
                                  chosen.name], Module._kervo_web_try);
    notes.textContent = (r.out + r.err).trim();
    if (r.status !== 0) {
      tryContext.fillRect(0, 0, W, H);
      return;
    }
    notes.className = '';
    Module._kervo_web_try_mouse(...tryAt);
  }
  function tryMouse(e) {
    const r = tryCanvas.getBoundingClientRect();
    tryAt = [Math.floor((e.clientX - r.left) * W / r.width),
             Math.floor((e.clientY - r.top) * H / r.height)];
    if (tryMoved) return;
    tryMoved = true;
    requestAnimationFrame(() => {
      tryMoved = false;
      if (moduleUp()) Module._kervo_web_try_mouse(...tryAt);
    });
  }
  tryCanvas.addEventListener('pointermove', tryMouse);
  tryCanvas.addEventListener('pointerdown', tryMouse);
  for (const id of ['hot-x', 'hot-y']) $(id).addEventListener('input', tryChosen);
  $('try-palette').addEventListener('change', tryChosen);
  $('try').addEventListener('click', () => {
    tryCanvas.hidden = !tryCanvas.hidden;
    $('try').setAttribute('aria-pressed', String(!tryCanvas.hidden));
    $('try-notes').textContent = '';
    fit();
    tryChosen();
    if (!tryCanvas.hidden) tryCanvas.scrollIntoView({block: 'nearest', inline: 'nearest'});
  });

  // ---- Opening a file: read as `kervo FILE.msh` reads it; a good one starts a new run.
  // Only a plain file name: no folders, no addresses elsewhere.
  const plainName = (name) => /^[^\/\\:?#\x00-\x1f]+$/.test(name) && name !== '.' && name !== '..';
  // imported, for a pointer kervo-msh import made: {from, hot}, the files it came from and the
  // hot spot it reported (or null), which the next run shows.
  function openBytes(name, bytes, imported) {
    if (!plainName(name)) {
      say('kervo: ' + name + ': not a file name the page can open', true);
      return;
    }
    const path = OPENED + '/' + name;
    // The file this run opened may have the same name: it is put back for the companion.
    const running = FS.analyzePath(path).exists ? FS.readFile(path) : null;
    const r = writingIn(OPENED, () => {
      FS.writeFile(path, bytes);
      const result = withStrings((n) => Module.UTF8ToString(Module._kervo_web_open_check(n)), name);
      if (running) FS.writeFile(path, running); else FS.unlink(path);
      return result;
    });
    const [head, err] = r.split('\x1e');
    if (Number(head.split('\n')[0]) !== 0) {
      say(err.trim(), true);
      return;
    }
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    window.name = OPEN_MARK + JSON.stringify({name, bytes: btoa(text), imported});
    restart();
  }
  $('picker').addEventListener('change', (e) => {
    if (e.target.files.length > 0) openFiles([...e.target.files]);
    e.target.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length > 0) openFiles([...e.dataTransfer.files]);
  });

  // ---- Importing: a PNG, XBM, Xcursor or Windows cursor made into NAME.msh by kervo-msh import,
  // then opened as that file. An XBM's mask comes in the same pick or drop, named as X11 names
  // its cursors' masks: NAME with NAME_mask, NAMEmask or NAMEmsk, each with or without .xbm.
  const stem = (name) => name.replace(/(.)\.[^.]*$/, '$1').toLowerCase();
  const isMaskOf = (mask, source) => mask !== source &&
      ['_mask', 'mask', 'msk'].some((end) => stem(mask) === stem(source) + end);
  function openFiles(files) {
    const masks = files.filter((m) => files.some((f) => isMaskOf(m.name, f.name)));
    const pointers = files.filter((f) => !masks.includes(f));
    if (pointers.length !== 1) {
      say('The page opens one pointer at a time: pick or drop one file, or an XBM with its mask.',
          true);
      return;
    }
    const [file] = pointers;
    const mask = masks.find((m) => isMaskOf(m.name, file.name));
    const read = (f) => f.arrayBuffer().then((b) => ({name: f.name, bytes: new Uint8Array(b)}));
    Promise.all([file, mask].filter(Boolean).map(read)).then(([got, gotMask]) => {
      if (isPointer(got.name) && !gotMask) {
        openBytes(got.name, got.bytes);
      } else {
        importBytes(got, gotMask);
      }
    });
  }
  // What the page's import options give kervo-msh import for a file of each format.
  function importOptions(format) {
    if (format === 'PNG') return ['--invert-colour=' + $('import-invert').value.slice(1)];
    if (format !== 'Xcursor') return [];
    const options = ['--threshold=' + $('import-threshold').value];
    if ($('import-resize').checked) options.push('--resize');
    return options;
  }
  function importBytes(file, mask) {
    const files = [file, mask].filter(Boolean);
    const odd = files.find((f) => !plainName(f.name));
    if (odd) {
      say('kervo-msh: ' + odd.name + ': not a file name the page can import', true);
      return;
    }
    // The files and NAME.msh go in the folder of exports, which nothing else holds files in
    // between the companion's commands, and only for the import: nothing is left there.
    const r = writingIn(EXPORTS, () => {
      for (const f of files) FS.writeFile(EXPORTS + '/' + f.name, f.bytes);
      try {
        const format = Module.UTF8ToString(withStrings(Module._kervo_web_import_format, file.name));
        const options = importOptions(format);
        if (mask) options.push('--mask=' + mask.name);
        const [head, err] = withStrings(
            (n, o) => Module.UTF8ToString(Module._kervo_web_import(n, o)), file.name,
            options.join('\n')).split('\x1e');
        const [status, name] = head.split('\n', 2);
        const out = head.slice(status.length + name.length + 2);
        const path = EXPORTS + '/' + name;
        const made = FS.analyzePath(path).exists ? FS.readFile(path) : null;
        return {ok: Number(status) === 0 && made !== null, name, bytes: made, out, err};
      } finally {
        for (const f of FS.readdir(EXPORTS)) {
          if (f !== '.' && f !== '..') FS.unlink(EXPORTS + '/' + f);
        }
      }
    });
    if (!r.ok) {
      say(r.err.trim(), true);
      return;
    }
    const hot = /: hot spot (\d+),(\d+)/.exec(r.out);
    openBytes(r.name, r.bytes, {from: files.map((f) => f.name), hot: hot && [+hot[1], +hot[2]]});
  }
  // What a run opened from an import says, and the hot spot it takes; a hot spot outside the
  // pointer is said, and the boxes keep 0,0.
  function showImported(name, imported) {
    const from = imported.from.join(' and ');
    const hot = imported.hot;
    const inside = hot && hot[0] < 16 && hot[1] < 16;
    givenHotSpots.set(name, inside ? hot.map(String) : ['0', '0']);
    say('Imported ' + from + ' as ' + name +
        (!hot ? ', which gives no hot spot.'
              : inside ? ', hot spot ' + hot.join(',') + '.'
                       : ': its hot spot ' + hot.join(',') + ' is outside the 16 x 16 pointer.'));
  }
  // An import's account handed on in the tab's name, or null for one set elsewhere.
  function importedOf(handed) {
    if (!handed || !Array.isArray(handed.from) || !handed.from.every(
      (n) => typeof n === 'string' && plainName(n))) return null;
    const hot = handed.hot;
    const fine = hot === null || (Array.isArray(hot) && hot.length === 2 &&
                                  hot.every((v) => Number.isInteger(v) && v >= 0));
    return fine ? {from: handed.from, hot} : null;
  }

  // A new run is a new page, once the folder is kept.
  function restart() {
    persist().then(() => location.replace(location.pathname));
  }

  // The file this run opens: one handed on by the page before, or ?open=NAME.msh, served beside
  // the page or, where the site has none of that name, kept in this browser (once the folder has
  // come out of IndexedDB: folderLoaded). A tab's name may have been set elsewhere: one that is
  // not a plain file name and its bytes hands on nothing.
  function fileToOpen(folderLoaded) {
    if (window.name.startsWith(OPEN_MARK)) {
      const handed = window.name.slice(OPEN_MARK.length);
      window.name = '';
      try {
        const {name, bytes, imported} = JSON.parse(handed);
        const data = atob(bytes);
        if (typeof name === 'string' && plainName(name)) {
          return Promise.resolve({name, bytes: Uint8Array.from(data, (c) => c.charCodeAt(0)),
                                  imported: importedOf(imported)});
        }
      } catch (err) {
        // Not a file this page handed on.
      }
    }
    const name = new URLSearchParams(location.search).get('open');
    if (name === null) return Promise.resolve(null);
    if (!plainName(name)) return Promise.resolve({name, error: 'not a file beside the page'});
    const kept = (otherwise) => folderLoaded.then(() => {
      const path = SAVED + '/' + name;
      return FS.analyzePath(path).exists ? {name, bytes: FS.readFile(path)} : otherwise;
    });
    return fetch(encodeURIComponent(name)).then((r) => {
      if (r.status === 404) return kept({name, error: 'cannot read: 404 ' + r.statusText});
      if (!r.ok) return {name, error: 'cannot read: ' + r.status + ' ' + r.statusText};
      return r.arrayBuffer().then((b) => ({name, bytes: new Uint8Array(b)}));
    }, () => kept({name, error: 'cannot read it from the site'}));
  }

  // ---- KERVO.COM, offered when the site was built with it beside the page.
  fetch('KERVO.COM', {method: 'HEAD'}).then((r) => { $('dos').hidden = !r.ok; }, () => {});

  // ---- The gallery served beside the page, from its list of hot spots.
  const hotSpots = new Map();
  fetch('hotspots').then((r) => (r.ok ? r.text() : '')).then((text) => {
    const list = $('gallery');
    for (const line of text.split('\n')) {
      const f = line.trim().split(/\s+/);
      if (f.length !== 3 || line.startsWith('#')) continue;
      const name = f[0] + '.msh';
      hotSpots.set(name, [f[1], f[2]]);
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.className = 'name';
      a.href = '?open=' + encodeURIComponent(name);
      a.textContent = name;
      li.append(a, document.createTextNode('hot spot ' + f[1] + ',' + f[2]));
      list.append(li);
    }
    // A gallery pointer opened before its list came takes its hot spot now, unless it has one of
    // its own.
    const hot = chosen && !givenHotSpots.has(chosen.name) && hotSpots.get(chosen.name);
    if (hot) {
      [$('hot-x').value, $('hot-y').value] = hot;
      tryChosen();
    }
  });

  // ---- The end of a run: the canvas keeps its picture, the system's pointer comes back over
  // it, the page says what ended the run, and starting again is the button in focus.
  const endedBy = {255: 'File, Exit', 1: 'Alt+X', 0: 'the right button'};
  function ended(status, screenShown) {
    state.running = false;
    state.status = status;
    wake();
    settled();
    canvas.classList.add('ended');
    if (screenShown) {
      const by = status in endedBy ? ' by ' + endedBy[status] : '';
      say('KERVO ended' + by + ' (status ' + status + ').');
    }
    const again = button(screenShown ? 'Start again' : 'Start KERVO', restart);
    again.className = 'start';
    $('message').append(again);
    again.focus();
  }

  // ---- The module.
  window.Module = {
    canvas,
    kervo: {sleep, show, settled, beep, ended, encodePng, tryShow},
    print: (line) => {
      // The bell's BEL characters go to standard output as on the desktop.
      const text = line.replace(/\x07/g, '');
      if (text) state.messages.push(text);
    },
    printErr: (line) => {
      state.messages.push(line);
      say(line, true);
    },
    preRun: [() => {
      FS.mkdir(SAVED);
      FS.mkdir(OPENED);
      FS.mkdir(EXPORTS);
      addRunDependency('folder');
      let folderLoaded;
      const folderReady = new Promise((resolve) => { folderLoaded = resolve; });
      const loaded = () => {
        // Screen-area files belong to a run; one that ended with its page left them behind.
        for (const name of listing().keys()) {
          if (/\.\$\$\$$/.test(name)) FS.unlink(SAVED + '/' + name);
        }
        known = listing();
        listSaved();
        folderLoaded();
        removeRunDependency('folder');
      };
      siteDataAllowed().then((allowed) => {
        if (allowed) {
          holdFolder();
          // The program's every fsync writes the folder to IndexedDB too (IDBFS does under
          // ASYNCIFY): it goes by the same rule as the page's own writes.
          const sync = IDBFS.syncfs;
          IDBFS.syncfs = (mount, populate, done) =>
            (populate || keeping() ? sync(mount, populate, done) : done(null));
          FS.mount(IDBFS, {}, SAVED);
          FS.syncfs(true, loaded);
          return;
        }
        // Nothing is kept, so no other tab's folder can be written over: this one runs as it is.
        kept = false;
        standing('This browser blocks the data of this site: pointers saved here are downloaded, ' +
                 'but not kept in this browser.');
        loaded();
      });
      addRunDependency('open');
      fileToOpen(folderReady).then((file) => {
        args = [];
        if (file && file.error) {
          say('kervo: ' + file.name + ': ' + file.error, true);
          args = null;
        } else if (file) {
          FS.writeFile(OPENED + '/' + file.name, file.bytes);
          args = ['--', file.name];
          if (file.imported) showImported(file.name, file.imported);
        }
        removeRunDependency('open');
      });
    }],
    onRuntimeInitialized: () => {
      if (!folderHeld) {
        standing('KERVO is open in another tab of this browser, which keeps the folder of ' +
                 'saved pointers: use that tab, or close it and start again here.');
        args = null;
      }
      if (args === null) {
        ended(1, false);
        return;
      }
      if (args.length > 0) choose(OPENED, args[1]);
      closeToWrites('/');
      state.running = true;
      Module.callMain(args);
    },
  };
  let args = [];

  // Whether the browser lets the page keep data: one that blocks the site's data refuses
  // IndexedDB (and Emscripten's IDBFS then never calls back). The folder's database is opened at
  // the version it has; a new one is made at version 1, which IDBFS then upgrades to its own.
  function siteDataAllowed() {
    return new Promise((resolve) => {
      try {
        const request = indexedDB.open(SAVED);
        request.onsuccess = () => {
          request.result.close();
          resolve(true);
        };
        request.onerror = (e) => {
          e.preventDefault();
          resolve(false);
        };
      } catch (err) {
        resolve(false);
      }
    });
  }

  // One page at a time has the folder: each writes all of it back to IndexedDB, which would take
  // away what another had saved. The lock goes with the page, so a reload has it again.
  let folderHeld = true;
  function holdFolder() {
    addRunDependency('lock');
    const held = (yes) => {
      folderHeld = yes;
      removeRunDependency('lock');
    };
    if (navigator.locks) {
      holdByLock(held);
    } else {
      holdByChannel(held);
    }
  }
  function holdByLock(held) {
    const wait = new AbortController();
    setTimeout(() => wait.abort(), 2000);
    navigator.locks.request('kervo-folder', {signal: wait.signal}, () => {
      held(true);
      return new Promise(() => {});
    }).catch(() => held(false));
  }

  // Where the browser gives no locks (no secure context: the page served over plain HTTP under
  // another name than the loopback one), a page asks on a channel whether one has the folder, and
  // the one that has it answers. The page that takes the folder leaves its name in localStorage:
  // one that could not answer in time (a tab the browser froze) finds there that the folder was
  // taken, and writes it no more.
  const me = Math.random().toString(36).slice(2), HOLDER_KEY = 'kervo-folder-holder';
  let byChannel = false;
  const stillHeld = () => !byChannel || localStorage.getItem(HOLDER_KEY) === me;
  function holdByChannel(held) {
    const channel = new BroadcastChannel('kervo-folder');
    let answered = false;
    channel.onmessage = ({data}) => {
      if (data.has) {
        answered = true;
      } else if (byChannel ? stillHeld() : !answered && data.asks > me) {
        // Of two pages that ask at once, the one whose name sorts first takes the folder.
        channel.postMessage({has: me});
      }
    };
    channel.postMessage({asks: me});
    setTimeout(() => {
      if (answered) {
        channel.close();
        held(false);
        return;
      }
      byChannel = true;
      localStorage.setItem(HOLDER_KEY, me);
      held(true);
    }, 500);
  }

  // The program writes only in the folder the page keeps: a save whose name leads out of it
  // (../up, /abs) would land where nothing keeps or downloads it. Every other folder and file
  // takes no writes, so the program says "Cannot write" as for a folder that takes no files.
  function closeToWrites(path) {
    for (const name of FS.readdir(path)) {
      const p = (path === '/' ? '' : path) + '/' + name;
      if (name === '.' || name === '..' || p === SAVED) continue;
      let mode;
      try {
        mode = FS.lstat(p).mode;
      } catch (err) {
        continue;  // /proc/self/fd, which cannot even be looked up, let alone take a file
      }
      if (FS.isDir(mode)) {
        closeToWrites(p);
      } else if (FS.isFile(mode)) {
        FS.chmod(p, 0o444);
      }
    }
    FS.chmod(path, 0o555);
  }
  // Runs fn with one of the page's own folders and its files open to writes, and closes them
  // again.
  function writingIn(folder, fn) {
    FS.chmod(folder, 0o755);
    for (const name of FS.readdir(folder)) {
      const p = folder + '/' + name;
      if (name !== '.' && name !== '..' && FS.isFile(FS.lstat(p).mode)) FS.chmod(p, 0o644);
    }
    try {
      return fn();
    } finally {
      closeToWrites(folder);
    }
  }

  // ---- Working in a folder of the user's, where the browser has the File System Access API:
  // each pointer the editor saves is written there too, under its name, and the folder's pointers
  // open from its list. Nothing but a save is written there, and only the pointer saved: never
  // the editor's screen-area files. The folder is remembered in IndexedDB, and the browser's leave
  // to use it is asked again at a later visit, which takes a click (Allow again).
  const FOLDER_DB = 'kervo-work-folder', FOLDER_KEY = 'folder';
  let workFolder = null, folderAllowed = false;
  // The folder's writes, one after the other, behind the remembered folder's coming back.
  let folderWrites = Promise.resolve();

  // Runs fn on the store of the remembered folder; resolves with the request's result.
  function folderStore(mode, fn) {
    return new Promise((resolve, reject) => {
      const q = indexedDB.open(FOLDER_DB, 1);
      q.onupgradeneeded = () => q.result.createObjectStore('handles');
      q.onerror = (e) => {
        e.preventDefault();
        reject(q.error);
      };
      q.onsuccess = () => {
        const db = q.result;
        const t = db.transaction('handles', mode);
        const r = fn(t.objectStore('handles'));
        t.oncomplete = () => {
          db.close();
          resolve(r.result);
        };
        t.onerror = t.onabort = () => {
          db.close();
          reject(t.error);
        };
      };
    });
  }

  // What went wrong with the folder, in words.
  function folderTrouble(err) {
    if (err.name === 'NotFoundError') return 'the folder is gone (moved or removed)';
    if (err.name === 'NotAllowedError' || err.name === 'SecurityError') {
      return 'the browser does not let KERVO use it now';
    }
    if (err.name === 'QuotaExceededError') return 'the disk is full';
    return err.message || err.name;
  }
  // Where a save is besides the folder.
  const savedElsewhere = () => (kept ? 'downloaded and kept in this browser' : 'downloaded');
  // A message that comes after its event: the button to start again stays where it was.
  function folderSay(text, isError) {
    const again = $('message').querySelector('button.start');
    const focused = again !== null && document.activeElement === again;
    say(text, isError);
    if (again) $('message').append(again);
    if (focused) again.focus();
  }

  function showFolder() {
    const name = document.createElement('b');
    name.textContent = workFolder && workFolder.name;
    $('folder-state').replaceChildren(...(!workFolder
      ? ['Save each pointer in a folder of this computer too, and open the pointers there.']
      : folderAllowed
        ? ['Working in the folder ', name, ': each pointer saved goes there too, as well as ' +
           'into this browser.']
        : ['KERVO worked in the folder ', name, ' before: the browser asks again before ' +
           'KERVO may read and write there.']));
    $('folder-choose').textContent = workFolder ? 'Choose another folder' : 'Work in a folder';
    $('folder-allow').hidden = !workFolder || folderAllowed;
    $('folder-stop').hidden = !workFolder;
    $('folder-files').replaceChildren();
    if (folderAllowed) listFolder();
  }

  // The folder's pointers, each opened from the folder as `kervo FILE.msh` opens it; a click on
  // its name chooses it for kervo-msh.
  function listFolder() {
    const handle = workFolder;
    const names = [];
    (async () => {
      for await (const entry of handle.values()) {
        if (entry.kind === 'file' && isPointer(entry.name)) names.push(entry.name);
      }
    })().then(() => {
      if (handle !== workFolder) return;
      const list = $('folder-files');
      list.replaceChildren();
      for (const name of names.sort()) {
        const li = document.createElement('li');
        const pick = () => readFromFolder(name).then((bytes) => {
          writingIn(OPENED, () => FS.writeFile(OPENED + '/' + name, bytes));
          choose(OPENED, name);
        }, () => {});
        li.append(nameLink(name, pick), button('Open', () => readFromFolder(name).then(
          (bytes) => openBytes(name, bytes), () => {})));
        list.append(li);
      }
      if (names.length === 0) list.textContent = 'No pointers in it yet.';
    }, (err) => {
      if (handle !== workFolder) return;
      $('folder-files').textContent = 'Cannot read the folder.';
      folderSay('Cannot read the folder ' + handle.name + ': ' + folderTrouble(err) + '.', true);
    });
  }
  function readFromFolder(name) {
    const handle = workFolder;
    return handle.getFileHandle(name).then((f) => f.getFile()).then((file) => file.arrayBuffer())
      .then((b) => new Uint8Array(b), (err) => {
        folderSay('Cannot read ' + name + ' from the folder ' + handle.name + ': ' +
                  folderTrouble(err) + '.', true);
        listFolder();
        throw err;
      });
  }

  // A pointer the editor saved: written in the folder too, in place of the folder's file of that
  // name (the save asked for it) through the browser's swap file, so that a failed write leaves
  // the file there as it was.
  function toFolder(name, bytes) {
    folderWrites = folderWrites.then(() => writeInFolder(name, bytes));
  }
  function writeInFolder(name, bytes) {
    const handle = workFolder;
    if (!handle) return null;
    const notWritten = (why) => folderSay('Could not write ' + name + ' in the folder ' +
                                          handle.name + ': ' + why + '. It is ' +
                                          savedElsewhere() + '.', true);
    if (!folderAllowed) {
      notWritten('the browser has not let KERVO use it on this visit (Allow again)');
      return null;
    }
    return handle.queryPermission({mode: 'readwrite'}).then((answer) => {
      if (answer !== 'granted') throw new DOMException('no leave', 'NotAllowedError');
      return handle.getFileHandle(name, {create: true});
    }).then((file) => file.createWritable()).then((out) => out.write(bytes).then(
      () => out.close(), (err) => out.abort().then(() => { throw err; }, () => { throw err; })))
      .then(() => {
        folderSay('Saved ' + name + ' in the folder ' + handle.name + ' and downloaded it.');
        if (handle === workFolder) listFolder();
      }, (err) => {
        if (err.name === 'NotAllowedError' && handle === workFolder) {
          folderAllowed = false;
          showFolder();
        }
        notWritten(folderTrouble(err));
      });
  }

  // The browser's leave to read and write in the folder: asked in a click, since the browser
  // asks the user then.
  function askForFolder(handle) {
    return handle.requestPermission({mode: 'readwrite'}).then((answer) => {
      if (handle !== workFolder) return;
      folderAllowed = answer === 'granted';
      showFolder();
      if (!folderAllowed) {
        folderSay('The browser did not let KERVO use the folder ' + handle.name + ': pointers ' +
                  'saved are ' + savedElsewhere() + ', not written there.', true);
      }
    }, (err) => folderSay('The browser did not let KERVO use the folder ' + handle.name + ': ' +
                          folderTrouble(err) + '.', true));
  }
  function chooseFolder() {
    window.showDirectoryPicker({id: 'kervo', mode: 'readwrite'}).then((handle) => {
      workFolder = handle;
      folderAllowed = false;
      folderStore('readwrite', (s) => s.put(handle, FOLDER_KEY)).catch(() => folderSay(
        'KERVO works in the folder ' + handle.name + ' on this visit only: this browser keeps ' +
        'no data of this site, so a later visit asks for the folder again.', true));
      return askForFolder(handle);
    }, (err) => {
      // Cancelled: nothing changes.
      if (err.name !== 'AbortError') {
        folderSay('KERVO cannot work in that folder: ' + folderTrouble(err) + '.', true);
      }
    });
  }
  function stopFolder() {
    const name = workFolder.name;
    workFolder = null;
    folderAllowed = false;
    folderStore('readwrite', (s) => s.delete(FOLDER_KEY)).catch(() => {});
    showFolder();
    say('KERVO no longer works in the folder ' + name + ': pointers saved are ' +
        savedElsewhere() + '.');
  }
  // The folder of the last visit, in use again only if the browser says it may be.
  function rememberedFolder() {
    return folderStore('readonly', (s) => s.get(FOLDER_KEY)).then((handle) => {
      if (!handle) return null;
      workFolder = handle;
      return handle.queryPermission({mode: 'readwrite'}).then((answer) => {
        folderAllowed = answer === 'granted';
      });
    }).catch(() => {}).then(showFolder);
  }
  if ('showDirectoryPicker' in window) {
    $('work-folder').hidden = false;
    $('folder-choose').addEventListener('click', chooseFolder);
    $('folder-allow').addEventListener('click', () => askForFolder(workFolder));
    $('folder-stop').addEventListener('click', stopFolder);
    // Files may have come or gone there meanwhile.
    window.addEventListener('focus', () => {
      if (folderAllowed) listFolder();
    });
    // Once the module has come, which the list's buttons run.
    Module.preRun.push(() => { folderWrites = rememberedFolder(); });
  }

  // ---- Offline: the service worker keeps the site's files, so that a visit starts without the
  // server; while the server answers, a visit is the version it serves.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }

  // The module's files are fetched, which a page opened from disk cannot do.
  if (location.protocol === 'file:') {
    standing('KERVO must be served to run, not opened from a file: scripts/web.sh serves it, ' +
             'or serve this folder with any static web server (python3 -m http.server).');
    return;
  }
  const script = document.createElement('script');
  script.src = document.body.dataset.module || 'kervo.js';
  document.body.append(script);
})();
