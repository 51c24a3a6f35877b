"""The page in a browser engine (Chromium, Firefox or WebKit: engines.py), as a user meets it: the
scenarios of the real-window test through the browser's own input, the canvas against the
scripted host's screen for the same script, the downloads against the desktop programs' files,
opening files, working in a folder (where the browser lets a page), the key table, a reload. Each
test runs alike in each engine.

Usage: page_test.py SITE TEST_SITE DESKTOP_BUILD SOURCE_DIR ENGINE
"""
import base64
import contextlib
import functools
import http.server
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

from selenium.webdriver.common.by import By

import engines

SITE, TEST_SITE, DESKTOP, SOURCE = (pathlib.Path(a).resolve() for a in sys.argv[1:5])
ENGINE = sys.argv[5]
WORK = pathlib.Path(tempfile.mkdtemp(prefix='kervo-page-test.'))
WWW = WORK / 'www'
DOWNLOADS = WORK / 'downloads'
EXPECTED = WWW / 'expected'

failures = []


def fail(message):
    raise AssertionError(message)


def wait(what, condition, timeout=10.0):
    """Polls condition until it is true; fails naming what did not happen."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            fail('timed out waiting for ' + what)
        time.sleep(0.02)


# ---- The site, served from 127.0.0.1 with the test's own files beside it.

def serve():
    shutil.copytree(SITE, WWW)
    for f in TEST_SITE.iterdir():
        shutil.copy(f, WWW / f.name)
    EXPECTED.mkdir()
    handler = functools.partial(Quiet, directory=str(WWW))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def parse_request(self):
        # As a proxy too, for a browser sent here for another host's name: the same files.
        if not super().parse_request():
            return False
        url = urllib.parse.urlsplit(self.path)
        if url.scheme:
            self.path = urllib.parse.urlunsplit(('', '', url.path, url.query, ''))
        return True

    def end_headers(self):
        # Every load fetches the files anew, as after a rebuild.
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()


# ---- The desktop programs, for what the page must match.

def scripted(script_text, name, cwd=None):
    """The scripted host's run of a script: its screens and saved files in EXPECTED."""
    script = WORK / (name + '.txt')
    script.write_text(script_text)
    subprocess.run([str(DESKTOP / 'kervo_web_script'), str(script), str(EXPECTED)],
                   check=True, cwd=cwd or WORK, stdout=subprocess.DEVNULL)


def desktop(program, args, cwd):
    return subprocess.run([str(DESKTOP / program)] + args, cwd=cwd, capture_output=True,
                          text=True)


# ---- The browser.

def browser(**how):
    """The engine's browser, downloading into DOWNLOADS; how as engines.start takes it."""
    return engines.start(ENGINE, DOWNLOADS, **how)


class Page:
    def __init__(self, driver, base):
        self.d = driver
        self.base = base

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def state(self, key):
        return self.js('return window.kervoPage && window.kervoPage[arguments[0]];', key)

    def load(self, path='', running=True):
        engines.steady(self.d)
        self.d.get(self.base + path)
        self.wait_loaded(running)

    def wait_loaded(self, running=True):
        wait('the page to start', lambda: self.js(
            'return !!window.kervoPage && (kervoPage.running || kervoPage.status !== null);'))
        if running:
            wait('the first frame', lambda: self.state('frames') > 0)
            self.settle(0)

    def settle(self, since=None):
        """Waits until the program has come to wait for input after what was done since the
        count `since`, and all it drew is on the canvas."""
        if since is None:
            since = self.state('settles')
        wait('the program to wait for input', lambda: self.js(
            'return kervoPage.settles > arguments[0] && kervoPage.painted();', since))

    def act(self, fn):
        """Does fn and waits for the program to have handled it."""
        since = self.state('settles')
        fn()
        self.settle(since)

    # The mouse, through the browser's own input (WebDriver actions): trusted events, pointer
    # capture.
    def to_page(self, x, y, canvas='screen'):
        """The whole CSS pixel of the viewport that lies within the canvas's pixel (x, y)."""
        r = self.js('const r = document.getElementById(arguments[0]).getBoundingClientRect();'
                    'return [r.left, r.top, r.width / 640];', canvas)
        return tuple(math.ceil(start + v * r[2]) for start, v in [(r[0], x), (r[1], y)])

    def mouse(self, kind, x, y, button='none', buttons=0, page_xy=None, canvas='screen'):
        """A move, press or release at the canvas's pixel (x, y) or at page_xy in the viewport."""
        engines.steady(self.d)
        px, py = page_xy or self.to_page(x, y, canvas)
        engines.mouse(self.d, kind, px, py, button, buttons)

    def click(self, x, y, mask=1):
        names = {1: 'left', 2: 'right', 4: 'middle'}
        def do():
            self.mouse('mouseMoved', x, y, buttons=0)
            self.mouse('mousePressed', x, y, names[mask], mask)
            self.mouse('mouseReleased', x, y, names[mask], 0)
        self.act(do)

    def move(self, x, y):
        self.act(lambda: self.mouse('mouseMoved', x, y))

    # The keyboard, as DOM keyboard events.
    def keys(self, events):
        self.act(lambda: self.js(KEY_EVENTS + 'for (const e of arguments[0]) send(...e);', events))

    def key(self, spec):
        self.keys(key_events(spec))

    def type(self, text):
        for c in text:
            self.key(KEYSYM_OF.get(c, c))

    def canvas_differences(self, picture, canvas='screen'):
        """The pixels in which the canvas differs from the picture at the address."""
        return self.d.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const img = new Image();
            img.onload = () => {
              const c = document.createElement('canvas');
              c.width = 640; c.height = 480;
              const x = c.getContext('2d');
              x.drawImage(img, 0, 0);
              const want = x.getImageData(0, 0, 640, 480).data;
              const have = document.getElementById(arguments[1]).getContext('2d')
                               .getImageData(0, 0, 640, 480).data;
              let n = 0, first = null;
              for (let i = 0; i < want.length; i += 4) {
                if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
                  if (first === null) first = [(i / 4) % 640, Math.floor(i / 4 / 640)];
                  ++n;
                }
              }
              done([n, first]);
            };
            img.onerror = () => done([-1, null]);
            img.src = arguments[0];
        ''', picture, canvas)

    def expect_screen(self, name, timeout=5.0, canvas='screen'):
        """The canvas comes to be the scripted host's picture: the program may settle between a
        click's press and its release, and draw the rest after."""
        end = time.monotonic() + timeout
        n, first = self.canvas_differences('expected/' + name, canvas)
        while n != 0 and time.monotonic() < end:
            time.sleep(0.05)
            n, first = self.canvas_differences('expected/' + name, canvas)
        if n != 0:
            self.d.save_screenshot(str(WORK / ('failed-' + name)))
            fail(f'the canvas {canvas} differs from the scripted host\'s {name} in {n} pixels, '
                 f'first at {first}')

    def pixel(self, x, y):
        return self.js('return Array.from(document.getElementById("screen").getContext("2d")'
                       '.getImageData(arguments[0], arguments[1], 1, 1).data.slice(0, 3));', x, y)

    def folder(self):
        return self.js('return Module.FS.readdir("/pointers").filter(n => n[0] !== ".");')

    def status_text(self):
        return self.js('return document.getElementById("status").innerText;')


# ---- Keys: X keysym names, as the key table names them, to DOM codes and keys (US layout).

KEYS = {}
for i in range(26):
    c = chr(ord('a') + i)
    KEYS[c] = ('Key' + c.upper(), c, c.upper())
for d, s in zip('1234567890', '!@#$%^&*()'):
    KEYS[d] = ('Digit' + d, d, s)
for name, code, key, shifted in [
        ('minus', 'Minus', '-', '_'), ('equal', 'Equal', '=', '+'),
        ('bracketleft', 'BracketLeft', '[', '{'), ('bracketright', 'BracketRight', ']', '}'),
        ('semicolon', 'Semicolon', ';', ':'), ('apostrophe', 'Quote', "'", '"'),
        ('grave', 'Backquote', '`', '~'), ('backslash', 'Backslash', '\\', '|'),
        ('comma', 'Comma', ',', '<'), ('period', 'Period', '.', '>'),
        ('slash', 'Slash', '/', '?'), ('space', 'Space', ' ', ' '),
        ('Escape', 'Escape', 'Escape', 'Escape'), ('BackSpace', 'Backspace', 'Backspace', 'Backspace'),
        ('Tab', 'Tab', 'Tab', 'Tab'), ('Return', 'Enter', 'Enter', 'Enter'),
        ('KP_Multiply', 'NumpadMultiply', '*', '*'), ('KP_Subtract', 'NumpadSubtract', '-', '-'),
        ('KP_Add', 'NumpadAdd', '+', '+'), ('KP_Divide', 'NumpadDivide', '/', '/'),
        ('KP_Enter', 'NumpadEnter', 'Enter', 'Enter'),
        # NumLock off: the keypad moves the cursor, and with Shift types its digits.
        ('KP_Home', 'Numpad7', 'Home', '7'), ('KP_Up', 'Numpad8', 'ArrowUp', '8'),
        ('KP_Prior', 'Numpad9', 'PageUp', '9'), ('KP_Left', 'Numpad4', 'ArrowLeft', '4'),
        ('KP_Begin', 'Numpad5', 'Clear', '5'), ('KP_Right', 'Numpad6', 'ArrowRight', '6'),
        ('KP_End', 'Numpad1', 'End', '1'), ('KP_Down', 'Numpad2', 'ArrowDown', '2'),
        ('KP_Next', 'Numpad3', 'PageDown', '3'), ('KP_Insert', 'Numpad0', 'Insert', '0'),
        ('KP_Delete', 'NumpadDecimal', 'Delete', '.'),
        ('Up', 'ArrowUp', 'ArrowUp', 'ArrowUp'), ('Down', 'ArrowDown', 'ArrowDown', 'ArrowDown'),
        ('Left', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft'),
        ('Right', 'ArrowRight', 'ArrowRight', 'ArrowRight'),
        ('Home', 'Home', 'Home', 'Home'), ('End', 'End', 'End', 'End'),
        ('Prior', 'PageUp', 'PageUp', 'PageUp'), ('Next', 'PageDown', 'PageDown', 'PageDown'),
        ('Insert', 'Insert', 'Insert', 'Insert'), ('Delete', 'Delete', 'Delete', 'Delete')]:
    KEYS[name] = (code, key, shifted)
for i in range(1, 13):
    KEYS[f'F{i}'] = (f'F{i}', f'F{i}', f'F{i}')
MODIFIER_KEYS = {'shift': ('ShiftLeft', 'Shift'), 'ctrl': ('ControlLeft', 'Control'),
                 'alt': ('AltLeft', 'Alt')}
# Printable characters typed as a US keyboard types them, by the keysym of their key.
KEYSYM_OF = {}
for name, (code, key, shifted) in KEYS.items():
    if len(key) == 1 and not name.startswith('KP_'):
        KEYSYM_OF[key] = name
        KEYSYM_OF[shifted] = 'shift+' + name

# In the page: send(type, code, key, shift, ctrl, alt) dispatches one DOM key event.
KEY_EVENTS = '''
function send(type, code, key, shift, ctrl, alt) {
  document.dispatchEvent(new KeyboardEvent(type, {code, key, shiftKey: shift, ctrlKey: ctrl,
                                                  altKey: alt, bubbles: true, cancelable: true}));
}
'''


def key_events(spec):
    """The DOM events of a key table name such as 'shift+Down' or 'alt+KP_End+KP_Insert': the
    modifiers pressed in turn, the keys tapped while they are held, the modifiers let go."""
    parts = spec.split('+')
    mods = [p for p in parts if p in MODIFIER_KEYS]
    keys = [p for p in parts if p not in MODIFIER_KEYS]
    held = {'shift': False, 'ctrl': False, 'alt': False}
    events = []
    def flags():
        return [held['shift'], held['ctrl'], held['alt']]
    for m in mods:
        held[m] = True
        events.append(['keydown', *MODIFIER_KEYS[m], *flags()])
    for k in keys:
        code, key, shifted = KEYS[k]
        key = shifted if held['shift'] else key
        events.append(['keydown', code, key, *flags()])
        events.append(['keyup', code, key, *flags()])
    for m in reversed(mods):
        held[m] = False
        events.append(['keyup', *MODIFIER_KEYS[m], *flags()])
    return events


# ---- Scripts of tests/web/scripts, done in the page.

def perform(page, script_path):
    """Does the script's steps in the page, comparing the canvas at each 'screen'."""
    for line in pathlib.Path(script_path).read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith('#'):
            continue
        verb = words[0]
        if verb == 'click':
            page.click(int(words[1]), int(words[2]), int(words[3]) if len(words) > 3 else 1)
        elif verb == 'move':
            page.move(int(words[1]), int(words[2]))
        elif verb == 'type':
            page.type(line[line.index('type ') + 5:])
        elif verb == 'key':
            page.key(words[1])
        elif verb == 'screen':
            page.expect_screen(words[1])
        else:
            fail('cannot do ' + line)


def downloaded(name, timeout=10.0):
    """The bytes of a finished download: Chromium writes it as NAME.crdownload and renames that
    to NAME once the last byte is in."""
    path = DOWNLOADS / name
    partial = DOWNLOADS / (name + '.crdownload')
    wait('the download of ' + name,
         lambda: path.exists() and path.stat().st_size > 0 and not partial.exists(), timeout)
    return path.read_bytes()


def clear_downloads(page):
    """Empties the folder of downloads, once every download the page has begun is in it."""
    engines.steady(page.d)
    for f in DOWNLOADS.iterdir():
        f.unlink()


# ---- The tests.

def test_script_and_save(page):
    """Each Effect by clicks and by keys, the menus by keys, File, New: the canvas as the scripted
    host's screen; the saved file downloaded at once, byte for byte the desktop's."""
    script = SOURCE / 'tests/web/scripts/effects.txt'
    scripted(script.read_text(), 'effects')
    page.load()
    perform(page, script)
    if downloaded('road.msh') != (EXPECTED / 'road.msh').read_bytes():
        fail('road.msh downloaded is not the desktop\'s road.msh')
    if page.folder().count('road.msh') != 1:
        fail('road.msh is not in the folder: %s' % page.folder())
    mode = page.js('return Module.FS.stat("/pointers/road.msh").mode & 0o777;')
    if mode != 0o644:
        fail(f'road.msh has mode {mode:o}, not 644')
    listed = page.js('return document.getElementById("saved").innerText;')
    if 'road.msh' not in listed:
        fail('road.msh is not in the list of saved pointers: ' + listed)


def test_at_twice_the_size(page):
    """In a larger window the canvas is scaled by 2, and clicks land on the same screen pixels."""
    page.d.set_window_size(1700, 1200)
    try:
        page.load()
        width = page.js('return document.getElementById("screen").getBoundingClientRect().width;')
        if width != 1280:
            fail(f'the canvas is {width} pixels wide in a 1700 x 1200 window, not 1280')
        lines = (SOURCE / 'tests/web/scripts/effects.txt').read_text().splitlines()
        scripted('\n'.join(lines), 'effects')
        script = WORK / 'effects-2x.txt'
        script.write_text('\n'.join(lines[:lines.index('screen effects.png') + 1]) + '\n')
        perform(page, script)
    finally:
        page.d.set_window_size(1280, 1000)


def test_companion(page):
    """kervo-msh in the page: check and each export as the desktop tool writes it."""
    work = WORK / 'msh'
    work.mkdir()
    shutil.copy(EXPECTED / 'road.msh', work / 'road.msh')
    want = desktop('kervo-msh', ['check', 'road.msh'], work)
    check = page.js('return document.getElementById("check").innerText;')
    if check != want.stdout.strip():
        fail(f'check says {check!r}, kervo-msh check {want.stdout.strip()!r}')
    page.js('document.getElementById("hot-x").value = "5";')
    # Without -o kervo-msh writes each format under its own name, the one the page downloads.
    for fmt, names, hot in [('xbm', ['road.xbm', 'road_mask.xbm'], True),
                            ('xcursor', ['road.xcursor'], True), ('c', ['road.h'], True),
                            ('nasm', ['road.asm'], True), ('masm', ['road.inc'], True),
                            ('pascal', ['road.pas'], True), ('basic', ['road.bas'], True),
                            ('com', ['SHOW.COM'], True), ('png', ['road.png'], False)]:
        clear_downloads(page)
        page.js('document.querySelector(`button[data-format="${arguments[0]}"]`).click();', fmt)
        if fmt == 'com':
            args = ['com', 'road.msh', '--hotspot', '5,0', '-o', names[0]]
        else:
            args = ['export', 'road.msh', '--format', fmt]
            if hot:
                args += ['--hotspot', '5,0']
        want = desktop('kervo-msh', args, work)
        notes = page.js('return document.getElementById("notes").innerText;')
        if notes != (want.stdout + want.stderr).strip():
            fail(f'{fmt}: the page says {notes!r}, kervo-msh {want.stderr.strip()!r}')
        for name in names:
            got = downloaded(name)
            if fmt == 'png':
                # The browser's encoder writes other bytes than libpng: the pixels must agree,
                # which kervo-msh import checks exactly.
                (work / 'page.png').write_bytes(got)
                back = desktop('kervo-msh', ['import', 'page.png', '-o', 'back.msh'], work)
                if back.returncode != 0 or (work / 'back.msh').read_bytes() != \
                        (work / 'road.msh').read_bytes():
                    fail('road.png from the page does not import as road.msh: ' + back.stderr)
            elif got != (work / name).read_bytes():
                fail(f'{fmt}: {name} differs from kervo-msh\'s')


def test_reload_keeps_the_folder(page):
    page.load()
    # Besides the running editor's screen-area file.
    names = [n for n in page.folder() if not n.endswith('$$$')]
    if names != ['road.msh']:
        fail('after a reload the folder holds %s, not road.msh alone' % names)
    if 'road.msh' not in page.js('return document.getElementById("saved").innerText;'):
        fail('after a reload road.msh is not listed')
    # A second tab of the same browser would write the folder back over the first's.
    first = page.d.current_window_handle
    page.d.switch_to.new_window('tab')
    try:
        page.load(running=False)
        if page.state('running') or 'another tab' not in page.status_text():
            fail('a second tab started the editor on the same folder: ' + page.status_text())
    finally:
        page.d.close()
        page.d.switch_to.window(first)


ENDED_BY = {'alt+x': 'Alt+X', 'right': 'the right button', 'exit': 'File, Exit'}


def test_ways_out(page):
    """Alt+X ends with 1, after a press released outside the canvas painted nothing; the right
    button with 0; File, Exit with 255. The canvas stays, and Start again starts anew."""
    for how, status in [('alt+x', 1), ('right', 0), ('exit', 255)]:
        page.load()
        if how == 'alt+x':
            before = page.pixel(237, 187)
            def drag():
                page.mouse('mouseMoved', 237, 187)
                page.mouse('mousePressed', 237, 187, 'left', 1)
                page.mouse('mouseMoved', 0, 0, buttons=1, page_xy=(1200, 500))
                page.mouse('mouseReleased', 0, 0, 'left', 0, page_xy=(1200, 500))
            page.act(drag)
            page.move(470, 260)
            if page.pixel(237, 187) != before:
                fail('a press in cell (2, 2) released outside the canvas painted it')
            page.js(KEY_EVENTS + 'for (const e of arguments[0]) send(...e);', key_events('alt+x'))
        elif how == 'right':
            page.mouse('mouseMoved', 320, 240)
            page.mouse('mousePressed', 320, 240, 'right', 2)
            page.mouse('mouseReleased', 320, 240, 'right', 0)
        else:
            page.click(20, 33)
            # Exit, below the menu's separator.
            page.mouse('mouseMoved', 40, 93)
            page.mouse('mousePressed', 40, 93, 'left', 1)
            page.mouse('mouseReleased', 40, 93, 'left', 0)
        wait('the end after ' + how, lambda: page.state('status') is not None)
        text = page.status_text()
        if f'KERVO ended by {ENDED_BY[how]} (status {status}).' not in text or \
                page.state('status') != status:
            fail(f'{how}: the page says {text!r}')
        # The system's pointer is back over the canvas, and Start again is the next step.
        cursor = page.js('return getComputedStyle(document.getElementById("screen")).cursor;')
        focused = page.js('return document.activeElement.textContent;')
        if cursor == 'none' or focused != 'Start again':
            fail(f'{how}: after the end the cursor is {cursor!r} and {focused!r} has the focus')
        if page.pixel(100, 8) != [0, 0, 170]:
            fail(f'{how}: the canvas did not keep the last picture: {page.pixel(100, 8)}')
        if [n for n in page.folder() if n.endswith('$$$')]:
            fail(f'{how}: screen-area files left: {page.folder()}')
    page.d.find_element(By.XPATH, '//button[text()="Start again"]').click()
    page.wait_loaded()


FIRST_CELL_BLACK = (b'unsigned int pontr[]={\r\n0x7fff, 0xffff, 0xffff, 0xffff, \r\n' +
                    b'0xffff, 0xffff, 0xffff, 0xffff, \r\n' * 3 + b'\r\n' +
                    b'0x0000, 0x0000, 0x0000, 0x0000, \r\n' * 3 +
                    b'0x0000, 0x0000, 0x0000, 0x0000};\r\n')


def test_stray_clicks(page):
    """A click on Save while typing, a double click on Save, the right button during the press
    animation, both buttons in the grid: none saves early, paints or ends the editor."""
    page.load()
    page.click(207, 157)
    clear_downloads(page)
    page.click(20, 33)
    page.click(40, 63)
    page.type('ab')
    page.click(280, 310)
    page.type('c')
    page.key('Return')
    if 'abc.msh' in page.folder() or not page.js(
            'return Module.FS.analyzePath("/pointers/tempsav.$$$").exists;'):
        fail('a click on Save while the name was typed saved it or closed the dialog')

    def double_click():
        for _ in range(2):
            page.mouse('mousePressed', 280, 310, 'left', 1)
            page.mouse('mouseReleased', 280, 310, 'left', 0)
            # The second click must come while the first one's button is shown pressed (150 ms),
            # after the program took the first: the case under test.
            time.sleep(0.06)
    page.act(double_click)
    if downloaded('abc.msh') != FIRST_CELL_BLACK:
        fail('abc.msh after a double click on Save is not the grid')
    page.move(470, 260)
    if page.pixel(280, 310) != [178, 178, 178] or not page.state('running'):
        fail('the second click on Save painted the cell under it or ended the editor')

    page.click(20, 33)
    page.click(40, 63)
    page.type('right')
    page.key('Return')

    def right_during_animation():
        page.mouse('mousePressed', 280, 310, 'left', 1)
        page.mouse('mouseReleased', 280, 310, 'left', 0)
        # The right button must come while Save is shown pressed, after the program took the
        # click: the case under test.
        time.sleep(0.05)
        page.mouse('mousePressed', 280, 310, 'right', 2)
        page.mouse('mouseReleased', 280, 310, 'right', 0)
    page.act(right_during_animation)
    if downloaded('right.msh') != FIRST_CELL_BLACK:
        fail('right.msh is not the grid')
    page.move(470, 260)
    if not page.state('running'):
        fail('the right button during the press animation ended the editor')

    def both():
        page.mouse('mouseMoved', 252, 202)
        page.mouse('mousePressed', 252, 202, 'left', 1)
        page.mouse('mousePressed', 252, 202, 'right', 3)
        page.mouse('mouseReleased', 252, 202, 'left', 2)
        page.mouse('mouseReleased', 252, 202, 'right', 0)
    page.act(both)
    page.move(470, 260)
    if page.pixel(252, 202) != [178, 178, 178] or not page.state('running'):
        fail('both buttons at once painted or ended the editor')
    if page.pixel(207, 157) != [0, 0, 0]:
        fail('cell (0, 0) is no longer black')


def test_bell(page):
    """A menu that cannot keep the screen under it in the folder rings the bell, and the page
    sounds it once a key has let it play sound."""
    page.load()
    page.js('Module.FS.chmod("/pointers", 0o555);')
    try:
        page.key('alt+f')
        if page.state('bells') == 0 or page.state('tones') == 0:
            fail(f'{page.state("bells")} bells, {page.state("tones")} tones')
        page.key('Escape')
    finally:
        page.js('Module.FS.chmod("/pointers", 0o755);')


def test_full_screen(page):
    """Alt+Enter, as the browser's own key events bring it, toggles full screen."""
    page.load()
    alt, enter = '\ue00a', '\ue007'
    for want in ['stage', None]:
        page.d.perform_actions([{'type': 'key', 'id': 'keyboard', 'actions': [
            {'type': 'keyDown', 'value': alt}, {'type': 'keyDown', 'value': enter},
            {'type': 'keyUp', 'value': enter}, {'type': 'keyUp', 'value': alt}]}])
        wait('full screen ' + ('on' if want else 'off'), lambda: page.js(
            'const e = document.fullscreenElement; return (e ? e.id : null) === arguments[0];',
            want))


def expect_opened(page, name, picture=None, what=None):
    """The page restarted with NAME open and the editor running; the canvas, the mouse moved off
    the grid, the scripted host's picture for it."""
    wait(what or 'the page to open ' + name, lambda: page.js(
        'return document.getElementById("pointer").innerText === arguments[0] && '
        'kervoPage.running;', 'Pointer: ' + name), 15)
    page.wait_loaded()
    if picture:
        page.move(470, 260)
        page.expect_screen(picture)


def expect_opened_by_address(page, name, picture):
    """?open=NAME opens that pointer: the canvas is the scripted host's picture for it, and the
    companion checks it."""
    page.load('?open=' + name)
    page.move(470, 260)
    page.expect_screen(picture)
    check = page.js('return document.getElementById("check").innerText;')
    if check != name + ': ok':
        fail('opened by ?open=, the companion says ' + check)


def test_opening(page):
    """A file by the picker, by a drop and by ?open=: the grid as `kervo FILE.msh` shows it."""
    pointers = SOURCE / 'data/pointers'
    for name in ['hand.msh', 'crosshair.msh', 'arrow.msh']:
        scripted(f'open {name}\nmove 470 260\nscreen {name}.png\n', 'open-' + name,
                 cwd=pointers)
    page.load()
    page.d.find_element(By.ID, 'picker').send_keys(str(pointers / 'hand.msh'))
    ways = [('the picker', 'hand.msh')]
    expect_opened(page, 'hand.msh', 'hand.msh.png')

    data = base64.b64encode((pointers / 'crosshair.msh').read_bytes()).decode()
    page.js('''
        const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
        const dt = new DataTransfer();
        dt.items.add(new File([bytes], 'crosshair.msh'));
        document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true,
                                                      cancelable: true}));''', data)
    ways.append(('a drop', 'crosshair.msh'))
    expect_opened(page, 'crosshair.msh', 'crosshair.msh.png')

    expect_opened_by_address(page, 'arrow.msh', 'arrow.msh.png')


def test_gallery(page):
    """The gallery beside the page, as data/pointers/hotspots lists it: each pointer linked to open
    it, with its hot spot, which the companion then takes."""
    want = []
    for line in (SOURCE / 'data/pointers/hotspots').read_text().splitlines():
        f = line.split()
        if len(f) == 3 and not line.startswith('#'):
            want.append((f[0] + '.msh', '?open=' + f[0] + '.msh', f'hot spot {f[1]},{f[2]}'))
    page.load()
    listed = lambda: page.js(
        'return [...document.querySelectorAll("#gallery li")].map((li) => [li.firstChild.'
        'textContent, li.firstChild.getAttribute("href"), li.lastChild.textContent]);')
    wait('the gallery to be listed', lambda: len(listed()) >= len(want))
    if [tuple(row) for row in listed()] != want:
        fail(f'the gallery lists {listed()}, not {want}')
    page.load('?open=hand.msh')
    hot = lambda: page.js('return [document.getElementById("hot-x").value, '
                          'document.getElementById("hot-y").value];')
    wait("hand.msh's hot spot from the gallery", lambda: hot() == ['5', '0'])


def test_broken_file(page):
    """A broken file says what `kervo FILE.msh` says and starts nothing."""
    broken = WORK / 'broken.msh'
    broken.write_bytes(b'unsigned int pontr[]={\r\n0x7fff, 0xzzzz};\r\n')
    shutil.copy(broken, WWW / 'broken.msh')
    want = desktop('kervo', ['broken.msh'], WORK)
    if want.returncode != 1:
        fail('the desktop kervo took broken.msh')
    message = want.stderr.strip()
    # Through the picker, while the editor runs: it says so and the editor runs on.
    page.load()
    page.d.find_element(By.ID, 'picker').send_keys(str(broken))
    wait('the message', lambda: message in page.status_text())
    if page.status_text().strip() != message or not page.state('running'):
        fail(f'the page says {page.status_text()!r}, kervo {message!r}')
    # The editor still takes input: Alt+X ends it.
    page.js(KEY_EVENTS + 'for (const e of arguments[0]) send(...e);', key_events('alt+x'))
    wait('the end', lambda: page.state('status') == 1)
    # Under the name of the file this run opened: that file stays for the companion.
    page.load('?open=hand.msh')
    same = WORK / 'same-name' / 'hand.msh'
    same.parent.mkdir()
    shutil.copy(broken, same)
    page.d.find_element(By.ID, 'picker').send_keys(str(same))
    wait('the message', lambda: 'hand.msh' in page.status_text())
    opened = page.js('const p = "/opened/hand.msh"; '
                     'return Module.FS.analyzePath(p).exists && Array.from(Module.FS.readFile(p));')
    if not opened or bytes(opened) != (SOURCE / 'data/pointers/hand.msh').read_bytes():
        fail('a broken file under the open one\'s name took its place')
    # By address: nothing starts.
    page.load('?open=broken.msh', running=False)
    wait('the message', lambda: message in page.status_text())
    wait('the end', lambda: page.state('status') == 1)
    if page.state('frames') != 0 or page.state('running'):
        fail('a broken file started the editor')


def test_reopen(page):
    """A pointer kept in the browser opens in the editor from the list and by ?open=, as `kervo
    FILE.msh` opens it; its name still chooses it for kervo-msh; a broken kept one says what
    kervo says and starts nothing."""
    page.load()
    page.click(207, 157)
    save_as(page, 'reopen')
    work = WORK / 'reopen'
    work.mkdir()
    (work / 'reopen.msh').write_bytes(downloaded('reopen.msh'))
    scripted('open reopen.msh\nmove 470 260\nscreen reopen.png\n', 'reopen', cwd=work)
    page.js(KEY_EVENTS + 'for (const e of arguments[0]) send(...e);', key_events('alt+x'))
    wait('the end', lambda: page.state('status') == 1)
    page.js('''for (const li of document.querySelectorAll("#saved li")) {
                 if (li.querySelector(".name").textContent === "reopen.msh") {
                   [...li.querySelectorAll("button")].find((b) => b.textContent === "Open")
                       .click();
                 }
               }''')
    expect_opened(page, 'reopen.msh', 'reopen.png')

    expect_opened_by_address(page, 'reopen.msh', 'reopen.png')
    page.js('document.querySelector("#saved .name").click();')
    chosen = page.js('return document.getElementById("pointer").innerText;')
    first = page.js('return document.querySelector("#saved .name").textContent;')
    if chosen != 'Pointer: ' + first:
        fail(f'a click on {first} in the list says {chosen!r}')

    broken = b'unsigned int pontr[]={\r\n0x7fff, 0xzzzz};\r\n'
    (work / 'kept-broken.msh').write_bytes(broken)
    message = desktop('kervo', ['kept-broken.msh'], work).stderr.strip()
    page.d.execute_async_script('''
        const done = arguments[arguments.length - 1];
        FS.chmod('/pointers', 0o755);
        FS.writeFile('/pointers/kept-broken.msh', arguments[0]);
        FS.syncfs(false, done);''', broken.decode())
    page.load('?open=kept-broken.msh', running=False)
    wait('the message', lambda: message in page.status_text())
    if page.state('frames') != 0 or page.state('running'):
        fail('a broken kept pointer started the editor')


def keep_in_browser(page, files):
    """Puts the files in the folder kept in the browser, as saves would, and loads the page."""
    page.load()
    page.d.execute_async_script('''
        const [files, done] = [arguments[0], arguments[arguments.length - 1]];
        FS.chmod('/pointers', 0o755);
        for (const [name, text] of files) FS.writeFile('/pointers/' + name, text);
        FS.syncfs(false, done);''', [[f.name, f.read_text()] for f in files])
    page.load()


def test_exports_together(page):
    """Pointers ticked in the list go into one table file, each table with its hot spot, as
    kervo-msh export A.msh B.msh writes it, which GCC compiles and NASM assembles; the table name
    and the hot spot box go into one pointer's table; a copy is the text the download holds."""
    pointers = SOURCE / 'data/pointers'
    hot = {}
    for line in (pointers / 'hotspots').read_text().splitlines():
        f = line.split()
        if len(f) == 3 and not line.startswith('#'):
            hot[f[0]] = f[1] + ',' + f[2]
    work = WORK / 'together'
    work.mkdir()
    for name in ['arrow', 'hourglass']:
        shutil.copy(pointers / (name + '.msh'), work)
    keep_in_browser(page, [work / 'arrow.msh', work / 'hourglass.msh'])
    for name in ['arrow.msh', 'hourglass.msh']:
        page.js('document.querySelector(`#saved .include[value="${arguments[0]}"]`).click();', name)
    page.js('document.querySelector("#saved .name").click();')
    for fmt, name in [('c', 'pointers.h'), ('nasm', 'pointers.asm'), ('basic', 'pointers.bas')]:
        clear_downloads(page)
        page.js('document.querySelector(`button[data-format="${arguments[0]}"]`).click();', fmt)
        want = desktop('kervo-msh', ['export', 'arrow.msh', 'hourglass.msh', '--format', fmt,
                                     '--hotspot', 'arrow=' + hot['arrow'],
                                     '--hotspot', 'hourglass=' + hot['hourglass']], work)
        if want.returncode != 0:
            fail(f'{fmt}: kervo-msh says {want.stderr!r}')
        if downloaded(name) != (work / name).read_bytes():
            fail(f'{name} from the page differs from kervo-msh\'s')
    (work / 'use.c').write_text('#include "pointers.h"\n'
                                'int hot(void) { return arrow_HOTX + hourglass_HOTY + '
                                'arrow[0] + hourglass[31]; }\n')
    for tool in [['gcc', '-c', '-Wall', '-Werror', 'use.c', '-o', 'use.o'],
                 ['nasm', '-f', 'bin', 'pointers.asm', '-o', 'pointers.bin']]:
        built = subprocess.run(tool, cwd=work, capture_output=True, text=True)
        if built.returncode != 0:
            fail(f'{tool[0]} refuses the include of two pointers: {built.stderr}')

    for name in ['arrow.msh', 'hourglass.msh']:
        page.js('document.querySelector(`#saved .include[value="${arguments[0]}"]`).click();', name)
    page.js('''document.querySelector('#saved .include[value="arrow.msh"]').parentNode
                   .querySelector('.name').click();
               document.getElementById('table-name').value = 'arrow';
               document.getElementById('hot-x').value = '3';
               document.getElementById('hot-y').value = '4';''')
    # Reading the clipboard back needs the permission that only Chromium's DevTools grant.
    clipboard = hasattr(page.d, 'execute_cdp_cmd')
    if clipboard:
        page.d.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': page.base.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
    for fmt, name in [('c', 'arrow.h'), ('pascal', 'arrow.pas'), ('masm', 'arrow.inc'),
                      ('xbm', 'arrow.xbm')]:
        args = ['export', 'arrow.msh', '--format', fmt, '--hotspot', '3,4']
        if fmt != 'xbm':
            args += ['--name', 'arrow']
        desktop('kervo-msh', args, work)
        if fmt != 'xbm':
            clear_downloads(page)
            page.js('document.querySelector(`button[data-format="${arguments[0]}"]`).click();',
                    fmt)
            if downloaded(name) != (work / name).read_bytes():
                fail(f'{name} with the table name differs from kervo-msh\'s')
        if not clipboard:
            continue
        page.js('document.querySelector(`button[data-copy="${arguments[0]}"]`).click();', fmt)
        wait('the copy to be said', lambda: f'Copied {name} to the clipboard.' in
             page.status_text())
        copied = page.d.execute_async_script(
            'navigator.clipboard.readText().then(arguments[arguments.length - 1]);')
        want = desktop('kervo-msh', args + ['-o', '-'], work).stdout
        if copied.replace('\r\n', '\n') != want.replace('\r\n', '\n'):
            fail(f'the copy of {fmt} is {copied!r}, not what kervo-msh writes')


def test_key_table(page):
    """Every row of the key table through DOM keyboard events, each followed by a key whose
    keystroke shows that the row's events have all been taken."""
    rows = []
    for line in (SOURCE / 'tests/data/bios-keys.tsv').read_text().splitlines():
        if not line or line.startswith('#') or line == 'key\tax':
            continue
        name, ax = line.split('\t')
        rows.append([name, ax, key_events(name)])
    page.load('keys.html', running=False)
    wait('the keyboard program', lambda: page.state('running'))
    sentinel = key_events('z')
    results = page.d.execute_async_script(KEY_EVENTS + '''
        const [rows, sentinel, done] = arguments;
        const out = kervoPage.messages;
        const results = [];
        let i = 0;
        function next() {
          if (i === rows.length) return done(results);
          const start = out.length;
          for (const e of rows[i][2]) send(...e);
          for (const e of sentinel) send(...e);
          const look = () => {
            const got = out.slice(start);
            if (got.length > 0 && got[got.length - 1] === '2c7a') {
              results.push([rows[i][0], rows[i][1], got.slice(0, -1)]);
              ++i;
              next();
            } else {
              setTimeout(look, 1);
            }
          };
          look();
        }
        next();
    ''', rows, sentinel)
    wrong = [f'{name}: {got or "none"}, expected {ax}' for name, ax, got in results
             if got != ([] if ax == 'none' else [ax])]
    if wrong:
        fail(f'{len(wrong)} of {len(results)} rows differ: ' + '; '.join(wrong[:10]))
    # The keys the editor uses never reach the browser's shortcuts; nor does the right button
    # reach its context menu.
    for spec, mine in [('alt+f', True), ('alt+e', True), ('alt+x', True), ('Escape', True),
                       ('Tab', True), ('Return', True), ('Up', True), ('Down', True),
                       ('F11', False), ('F12', False)]:
        kept = page.js(KEY_EVENTS + '''
            const [code, key, shift, ctrl, alt] = arguments[0];
            return !document.dispatchEvent(new KeyboardEvent('keydown', {code, key, shiftKey: shift,
                ctrlKey: ctrl, altKey: alt, bubbles: true, cancelable: true}));''',
                       [e for e in key_events(spec) if e[0] == 'keydown'][-1][1:])
        if kept != mine:
            fail(spec + (' reaches the browser' if mine else ' is kept from the browser'))
    if not page.js('return !document.getElementById("screen").dispatchEvent('
                   'new MouseEvent("contextmenu", {bubbles: true, cancelable: true}));'):
        fail('the right button opens the context menu over the canvas')


# ---- Saving, and the page in other browsers.

@contextlib.contextmanager
def another_browser(base, **how):
    """A browser of the test's own on the site at base, started as engines.start takes how."""
    driver = browser(**how)
    try:
        yield Page(driver, base)
    finally:
        driver.quit()


def save_as(page, name):
    """File, Save, the name typed, Enter, and a click on the dialog's Save."""
    page.click(20, 33)
    page.click(40, 63)
    page.type(name)
    page.key('Return')
    page.click(280, 310)


def saved_names(page):
    """The folder's pointers, without the running editor's screen-area files."""
    return sorted(n for n in page.folder() if not n.endswith('$$$'))


def kept_names(page):
    """The pointers IndexedDB keeps for the page's folder."""
    return page.d.execute_async_script('''
        const done = arguments[arguments.length - 1];
        const q = indexedDB.open('/pointers');
        q.onsuccess = () => {
          const db = q.result;
          const r = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          r.onsuccess = () => {
            db.close();
            done(r.result.map((k) => k.split('/').pop()).filter((n) => n.endsWith('.msh')));
          };
        };''')


def test_save_outside_the_folder(page):
    """A save whose name leads out of the folder the page keeps (up from it, from the root, into
    a folder of the page's own, over the file it opened) shows "Cannot write", rings the bell and
    says so in the status, as for a folder that takes no files, and changes no file anywhere."""
    page.load('?open=hand.msh')
    kept = saved_names(page)
    for name in ['../up', '/abs', '/tmp/t', '../exports/e', '../opened/hand']:
        path = os.path.normpath(os.path.join('/pointers', name + '.msh'))
        before = page.js('const p = arguments[0]; return Module.FS.analyzePath(p).exists ? '
                         'Array.from(Module.FS.readFile(p)) : null;', path)
        bells = page.state('bells')
        save_as(page, name)
        wait(f'the page to say it cannot write {name}.msh',
             lambda: page.status_text().count(f'cannot write {name}.msh') == 1)
        if page.state('bells') == bells:
            fail(f'a save as {name} rang no bell')
        after = page.js('const p = arguments[0]; return Module.FS.analyzePath(p).exists ? '
                        'Array.from(Module.FS.readFile(p)) : null;', path)
        if after != before:
            fail(f'a save as {name} changed {path}')
        # The message's OK.
        page.key('Return')
    if saved_names(page) != kept or not page.state('running'):
        fail(f'the folder holds {saved_names(page)}, not {kept}')


def test_site_data_blocked(page):
    """A browser that blocks the site's data (IndexedDB, both storages and locks refused): the page
    starts, says once that saves are not kept in this browser, downloads each save, and opens a
    file by the picker."""
    with another_browser(page.base, block_site_data=True) as p:
        p.load()
        clear_downloads(p)
        save_as(p, 'nokeep')
        downloaded('nokeep.msh')
        if p.status_text().count('not kept') != 1:
            fail('the page does not say once that saves are not kept: ' + p.status_text())
        p.d.find_element(By.ID, 'picker').send_keys(str(SOURCE / 'data/pointers/hand.msh'))
        expect_opened(p, 'hand.msh')
        if p.status_text().count('not kept') != 1:
            fail('after opening a file the page says ' + repr(p.status_text()))


def test_tab_name_from_elsewhere(page):
    """The tab's name hands an opened file to the next page; one set elsewhere with a name that
    leads out of the folder of opened files, or with no file at all, opens nothing."""
    page.load()
    for handed in ['{"name": "../pointers/planted.msh", "bytes": "eA=="}', 'not json']:
        page.js('window.name = "kervo-open:" + arguments[0]; window.kervoLeft = true;'
                'location.reload();', handed)
        # Firefox answers before the old page has gone.
        wait('the reload', lambda: page.js('return !window.kervoLeft;'))
        page.wait_loaded()
        if page.js('return Module.FS.analyzePath("/pointers/planted.msh").exists;') or \
                page.js('return document.getElementById("pointer").innerText;') != \
                'Save or open a pointer to check and export it.':
            fail(f'the tab\'s name {handed} opened a file')


def test_tabs_without_locks(page):
    """Served over plain HTTP under a name other than the loopback one, where the browser gives no
    locks: a second tab does not take the folder the first keeps, and every save a running tab
    makes is kept. A tab that cannot answer in time (a frozen one) loses the folder to a tab
    started meanwhile, and then says so and writes it no more."""
    port = urllib.parse.urlsplit(page.base).port
    with another_browser(f'http://kervo.test:{port}/', proxy=f'127.0.0.1:{port}') as p:
        p.load()
        if p.js('return !!navigator.locks;'):
            fail('the page has locks at http://kervo.test')
        first = p.d.current_window_handle
        p.d.switch_to.new_window('tab')
        second = p.d.current_window_handle
        p.load(running=False)
        second_runs = p.state('running')
        if not second_runs and 'another tab' not in p.status_text():
            fail('the second tab neither runs nor says why: ' + p.status_text())
        p.d.switch_to.window(first)
        save_as(p, 'fromA')
        wait('fromA.msh to be kept', lambda: 'fromA.msh' in kept_names(p))
        want = ['fromA.msh']
        if second_runs:
            p.d.switch_to.window(second)
            save_as(p, 'fromB')
            wait('fromB.msh to be kept', lambda: 'fromB.msh' in kept_names(p))
            want.append('fromB.msh')
            p.d.switch_to.window(first)
        p.load()
        if saved_names(p) != want:
            fail(f'after a reload the folder holds {saved_names(p)}, not {want}')

        p.d.switch_to.window(second)
        p.d.close()
        p.d.switch_to.window(first)
        # The first tab's answers go nowhere, as a frozen tab's never come.
        p.js('BroadcastChannel.prototype.postMessage = () => {};')
        p.d.switch_to.new_window('tab')
        p.load()
        save_as(p, 'fromC')
        wait('fromC.msh to be kept', lambda: 'fromC.msh' in kept_names(p))
        p.d.switch_to.window(first)
        clear_downloads(p)
        save_as(p, 'late')
        downloaded('late.msh')
        wait('the first tab to say it lost the folder',
             lambda: 'started in another tab' in p.status_text())
        if sorted(kept_names(p)) != ['fromA.msh', 'fromC.msh']:
            fail(f'the tab that lost the folder left {kept_names(p)} in it')


# ---- The page around the canvas: any window, any scaling, offline, installed.

WINDOWS = [(800, 600), (1366, 768), (1280, 400), (390, 844), (2560, 1440)]


def unreachable(page, controls):
    """What of the page cannot be reached: the controls that, scrolled into view, are not where a
    click there lands, and the canvas's corners likewise."""
    return page.js('''
        const hit = (el, x, y) => {
          const at = document.elementFromPoint(x, y);
          return at === el || (at !== null && el.contains(at));
        };
        const lost = [];
        for (const el of document.querySelectorAll(arguments[0])) {
          if (el.offsetParent === null) continue;  // hidden, as the DOS section may be
          el.scrollIntoView({block: 'center', inline: 'center'});
          const r = el.getBoundingClientRect();
          if (!hit(el, r.left + r.width / 2, r.top + r.height / 2)) {
            lost.push(el.id || el.textContent.trim() || el.outerHTML.slice(0, 40));
          }
        }
        const screen = document.getElementById('screen');
        for (const [block, corner] of [['start', 'top left'], ['end', 'bottom right']]) {
          screen.scrollIntoView({block, inline: block});
          const r = screen.getBoundingClientRect();
          const [x, y] = block === 'start' ? [r.left + 1, r.top + 1]
                                           : [r.right - 1, r.bottom - 1];
          if (!hit(screen, x, y)) lost.push("the canvas's " + corner + ' corner');
        }
        return lost;''', controls)


def test_any_window(page):
    """From a phone's window to a 4K screen's: every control and the whole canvas reachable by
    scrolling, the keys listed, and the File title taking a click as the scripted host does."""
    scripted('click 20 33\nscreen file-menu.png\n', 'file-menu')
    try:
        for w, h in WINDOWS:
            engines.set_viewport(page.d, w, h)
            page.load()
            got = page.js('return [innerWidth, innerHeight];')
            if got != [w, h]:
                # Only Chromium emulates a device's screen; the others' windows have a least
                # size, narrower than a phone's in Firefox and WebKit.
                print(f'not  {ENGINE} test_any_window at {w} x {h}: the browser\'s window has '
                      f'a page of {got[0]} x {got[1]} at the least')
                continue
            page.d.save_screenshot(str(WORK / f'window-{w}x{h}.png'))
            lost = unreachable(page, 'button, input, a, #keys')
            if lost:
                fail(f'at {w} x {h} out of reach: {lost}')
            page.js('document.getElementById("screen").scrollIntoView({block: "start", '
                    'inline: "start"});')
            page.click(20, 33)
            page.expect_screen('file-menu.png')
            keys = page.js('return document.getElementById("keys").innerText;')
            missing = [k for k in ['Alt+F', 'Alt+E', 'Esc', 'Enter', 'Tab', 'Alt+X',
                                   'right button', 'Alt+Enter'] if k not in keys]
            if missing:
                fail(f'the list of keys leaves out {missing}')
    finally:
        engines.clear_viewport(page.d)


# In the page: the screenshot (arguments[0], a PNG's base64) where the canvas is, against the
# canvas's own pixels each made a square of s x s device pixels; and the widths, in device pixels,
# of the grid's lines and cells along a row and a column through it.
READ_SCREENSHOT = '''
const [png, done] = [arguments[0], arguments[arguments.length - 1]];
const img = new Image();
img.onload = () => {
  const ratio = devicePixelRatio, r = document.getElementById('screen').getBoundingClientRect();
  const left = r.left * ratio, top = r.top * ratio, s = Math.round(r.width * ratio / 640);
  const c = document.createElement('canvas');
  c.width = img.width;
  c.height = img.height;
  const x = c.getContext('2d');
  x.drawImage(img, 0, 0);
  const shot = x.getImageData(0, 0, img.width, img.height).data;
  const want = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
  const at = (X, Y) => (Math.round(top) + Y) * img.width + Math.round(left) + X;
  let wrong = 0;
  for (let Y = 0; Y < 480 * s; ++Y) {
    for (let X = 0; X < 640 * s; ++X) {
      const i = at(X, Y) * 4, j = (Math.floor(Y / s) * 640 + Math.floor(X / s)) * 4;
      if (shot[i] !== want[j] || shot[i + 1] !== want[j + 1] || shot[i + 2] !== want[j + 2]) ++wrong;
    }
  }
  // The grid: 16 cells of 14 x 14 between lines one pixel wide, from (200, 150) to (440, 390).
  const runs = (from, step, n) => {
    const out = [];
    for (let k = 0; k < n; ++k) {
      const i = (from + k * step) * 4, line = shot[i] === 142 && shot[i + 1] === 142;
      if (out.length && out[out.length - 1][0] === line) ++out[out.length - 1][1];
      else out.push([line, 1]);
    }
    return out;
  };
  const row = runs(at(200 * s, 271 * s), 1, 241 * s);
  const column = runs(at(321 * s, 150 * s), img.width, 241 * s);
  const widths = (line) =>
      [...new Set([...row, ...column].filter((run) => run[0] === line).map((run) => run[1]))];
  done({s, left, top, wrong, lines: widths(true), cells: widths(false)});
};
img.src = 'data:image/png;base64,' + png;
'''


def test_crisp_at_any_scaling(page):
    """At 100%, 125%, 150%, 200% and 300%: each VGA pixel a square of the same whole number of
    device pixels, the largest that fits, on whole device pixels; in the screenshot each grid line
    is that many device pixels wide and every cell the same."""
    for factor in [1, 1.25, 1.5, 2, 3]:
        with another_browser(page.base, scale=factor) as p:
            p.load()
            room = p.js('return [document.getElementById("stage").clientWidth, '
                        'document.documentElement.clientHeight];')
            want = max(1, min(int(room[0] * factor + 1e-6) // 640,
                              int(room[1] * factor + 1e-6) // 480))
            got = p.d.execute_async_script(READ_SCREENSHOT, p.d.get_screenshot_as_base64())
            p.d.save_screenshot(str(WORK / f'scaled-{factor}.png'))
            if got['s'] != want or abs(got['left'] - round(got['left'])) > 0.01 or \
                    abs(got['top'] - round(got['top'])) > 0.01:
                fail(f'at {factor}: {got["s"]} device pixels a VGA pixel at ({got["left"]}, '
                     f'{got["top"]}), not {want} on whole device pixels')
            if got['wrong'] or got['lines'] != [want] or got['cells'] != [14 * want]:
                fail(f'at {factor}: {got["wrong"]} device pixels wrong, grid lines '
                     f'{got["lines"]} and cells {got["cells"]} device pixels wide')


@contextlib.contextmanager
def own_site(name):
    """A copy of the site on a server of its own: an origin, so a service worker, of its own."""
    root = WORK / name
    shutil.copytree(WWW, root)
    handler = functools.partial(Quiet, directory=str(root))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield root, server
    finally:
        server.shutdown()
        server.server_close()


def worker_caches(page):
    return page.d.execute_async_script('caches.keys().then(arguments[arguments.length - 1]);')


def test_offline(page):
    """The service worker keeps the site: the visit after a new version is published is that
    version, its page and its script alike, and its cache takes the old one's place; a visit with
    the server gone starts from it."""
    with own_site('offline') as (root, server), \
            another_browser(f'http://127.0.0.1:{server.server_address[1]}/') as p:
        p.load()
        wait('the service worker to take the page', lambda: p.js(
            'return !!navigator.serviceWorker.controller;'), 15)
        old = worker_caches(p)
        # A new build: another page, script and worker's version.
        for name, old_text, new_text in [
                ('service-worker.js', "const VERSION = '", "const VERSION = 'new"),
                ('index.html', '<main>', '<main data-version="new">'),
                ('page.js', "'use strict';", "'use strict';\nwindow.kervoVersion = 'new';")]:
            f = root / name
            f.write_text(f.read_text().replace(old_text, new_text, 1))
        version = lambda: p.js('return [document.querySelector("main").dataset.version || null, '
                               'window.kervoVersion || null];')
        p.load()
        if version() != ['new', 'new']:
            fail(f'the visit after a new version was published has page and script {version()}')
        wait("the new version's cache to take the old one's place",
             lambda: [c[:9] for c in worker_caches(p)] == ['kervo-new'], 15)
        if len(old) != 1 or old[0].startswith('kervo-new'):
            fail(f'before the new version the caches were {old}')
        server.shutdown()
        server.server_close()
        p.load('?open=hand.msh')
        if p.js('return document.getElementById("pointer").innerText;') != 'Pointer: hand.msh' \
                or version() != ['new', 'new']:
            fail(f'with the server gone the page did not open hand.msh in the new version: '
                 f'{version()}')


def test_installable(page):
    """Chromium's own check finds nothing missing to install the page."""
    page.load()
    wait('the service worker to take the page', lambda: page.js(
        'return !!navigator.serviceWorker.controller;'), 15)
    errors = page.d.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors']
    if errors:
        fail(f'Chromium finds the page not installable: {errors}')


def test_opened_from_disk(page):
    """Opened from file:// the page says in one line that it must be served, and how."""
    page.d.get((WWW / 'index.html').as_uri())
    text = wait('the page to say it must be served', lambda: page.js(
        'return document.getElementById("status").innerText.trim();'))
    if 'must be served' not in text or 'scripts/web.sh' not in text or '\n' in text:
        fail('from file:// the page says ' + repr(text))


def test_status_is_current(page):
    """A message gives way to the next event's: the error of a save that failed goes once a save
    succeeds, and the end of the run replaces that in turn."""
    page.load()
    save_as(page, '../up')
    wait('the error', lambda: 'cannot write ../up.msh' in page.status_text())
    page.key('Return')
    save_as(page, 'good')
    wait('the save to be said', lambda: 'good.msh' in page.status_text())
    if 'cannot write' in page.status_text():
        fail('after a good save the status still says ' + repr(page.status_text()))
    page.js(KEY_EVENTS + 'for (const e of arguments[0]) send(...e);', key_events('alt+x'))
    wait('the end', lambda: page.state('status') == 1)
    if 'good.msh' in page.status_text():
        fail('after the end the status still says ' + repr(page.status_text()))


def tried(name, hot, palette, points, cwd):
    """`kervo-msh try` of the file in cwd on the scripted host, the mouse moved to each point in
    turn: its screens, try-NAME-PALETTE-N.png, in EXPECTED."""
    script = f'try --hotspot {hot} --palette {palette} -- {name}\n'
    shots = []
    for i, (x, y) in enumerate(points):
        shots.append(f'try-{name}-{palette}-{i}.png')
        script += f'move {x} {y}\nscreen {shots[-1]}\n'
    scripted(script, f'try-{name}-{palette}', cwd=cwd)
    return shots


def expect_tried(page, shots, points):
    """The mouse moved over the try view to each point: the view as kervo-msh try's screen."""
    page.js('document.getElementById("try-screen").scrollIntoView({block: "nearest"});')
    for shot, (x, y) in zip(shots, points):
        page.mouse('mouseMoved', x, y, canvas='try-screen')
        page.expect_screen(shot, canvas='try-screen')


def test_try_view(page):
    """Try it: the pointer chosen, on kervo-msh try's test screen beside the editor, drawn where
    the mouse is over it as `kervo-msh try` draws it on the desktop for the same file, hot spot
    and palette; drawn again for another hot spot and palette and for a pointer saved in the
    editor, which runs on undisturbed."""
    pointers = SOURCE / 'data/pointers'
    # Over bands 2 and 9 and the panel's text; at the corner, the pointer cut off.
    points = [(93, 100), (377, 130), (330, 300), (637, 478)]
    shots = tried('hand.msh', '5,0', 'vga', points, pointers)
    scripted('open hand.msh\nmove 470 260\nscreen try-editor.png\n', 'try-editor', cwd=pointers)
    page.load('?open=hand.msh')
    wait("hand.msh's hot spot from the gallery", lambda: page.js(
        'return document.getElementById("hot-x").value === "5";'))
    page.d.find_element(By.ID, 'try').click()
    expect_tried(page, shots, points)
    # The editor's screen is its own still, and it takes the mouse as before.
    page.move(470, 260)
    page.expect_screen('try-editor.png')

    # Typed over what each box holds, selected, and chosen from the list.
    for box, value in [('hot-x', '12'), ('hot-y', '9')]:
        page.js('document.getElementById(arguments[0]).select();', box)
        page.d.find_element(By.ID, box).send_keys(value)
    page.d.find_element(By.CSS_SELECTOR, '#try-palette option[value=editor]').click()
    expect_tried(page, tried('hand.msh', '12,9', 'editor', points[1:3], pointers), points[1:3])

    # A pointer saved in the editor is chosen, and tried at once.
    page.js('document.getElementById("screen").scrollIntoView();')
    page.click(207, 157)
    save_as(page, 'trial')
    work = WORK / 'trial'
    work.mkdir()
    (work / 'trial.msh').write_bytes(downloaded('trial.msh'))
    expect_tried(page, tried('trial.msh', '12,9', 'editor', points[:1], work), points[:1])
    if not page.state('running'):
        fail('the editor ended while the pointer was tried')


# ---- Working in a folder, where the browser has the File System Access API (Chromium). No
# headless browser answers a directory picker: the browser's origin-private file system, a real
# folder of the same API, stands in for the user's choice, its folder 'work' handed to the page
# in place of the picker's answer.

# In the page: work() is the folder 'work' of the origin-private file system, made if need be.
WORK_FOLDER = '''
const work = () => navigator.storage.getDirectory().then((root) =>
    root.getDirectoryHandle('work', {create: true}));
'''


def folder_files(page):
    """The folder's files, name -> bytes, and the names of all that lies beside the folder."""
    files, beside = page.d.execute_async_script(WORK_FOLDER + '''
        const done = arguments[arguments.length - 1];
        (async () => {
          const beside = [];
          for await (const e of (await navigator.storage.getDirectory()).values()) {
            beside.push(e.name);
          }
          const files = {};
          for await (const e of (await work()).values()) {
            files[e.name] = Array.from(new Uint8Array(await (await e.getFile()).arrayBuffer()));
          }
          return [files, beside.sort()];
        })().then(done, (e) => done([String(e), null]));''')
    if beside is None:
        fail('the test cannot read the folder: ' + files)
    return {name: bytes(b) for name, b in files.items()}, beside


def put_in_folder(page, files):
    trouble = page.d.execute_async_script(WORK_FOLDER + '''
        const [files, done] = [arguments[0], arguments[arguments.length - 1]];
        (async () => {
          const folder = await work();
          for (const [name, bytes] of files) {
            const out = await (await folder.getFileHandle(name, {create: true})).createWritable();
            await out.write(new Uint8Array(bytes));
            await out.close();
          }
        })().then(() => done(null), (e) => done(String(e)));''',
                                 [[n, list(b)] for n, b in files.items()])
    if trouble:
        fail('the test cannot write in the folder: ' + trouble)


def choose_work_folder(page):
    """Work in a folder, the folder 'work' chosen."""
    page.js(WORK_FOLDER + 'window.showDirectoryPicker = work;')
    page.d.find_element(By.ID, 'folder-choose').click()
    wait('the page to work in the folder',
         lambda: 'Working in the folder work' in folder_text(page))


def folder_text(page):
    return page.js('return document.getElementById("work-folder").innerText;')


def folder_listed(page):
    return page.js('return [...document.querySelectorAll("#folder-files .name")]'
                   '.map((a) => a.textContent);')


def in_folder_list(page, name, label):
    """A click on the name in the folder's list (label None), or on its button of that label."""
    page.js('''for (const li of document.querySelectorAll("#folder-files li")) {
                 const a = li.querySelector(".name");
                 if (a.textContent !== arguments[0]) continue;
                 (arguments[1] === null ? a : [...li.querySelectorAll("button")]
                     .find((b) => b.textContent === arguments[1])).click();
               }''', name, label)


def save_script(name):
    """Paints the first cell and saves the grid as NAME.msh: the scripted host's save in
    EXPECTED."""
    text = f'click 207 157\nclick 20 33\nclick 40 63\ntype {name}\nkey Return\nclick 280 310\n'
    scripted(text, 'save-' + name)
    return WORK / ('save-' + name + '.txt')


def test_work_in_a_folder(page):
    """A folder chosen: each save goes there too, byte for byte the desktop editor's, and nothing
    else is written there or beside it (no screen-area file, no other file replaced); its .msh
    files are listed, open as `kervo FILE.msh` opens them and are chosen for kervo-msh; once the
    page stops working there a save goes there no more, and a later visit does not take it up."""
    pointers = SOURCE / 'data/pointers'
    broken = b'unsigned int pontr[]={\r\n0x7fff, 0xzzzz};\r\n'
    (WORK / 'folder-broken.msh').write_bytes(broken)
    message = desktop('kervo', ['folder-broken.msh'], WORK).stderr.strip()
    placed = {'hand.msh': (pointers / 'hand.msh').read_bytes(),
              'other.msh': (pointers / 'arrow.msh').read_bytes(),
              'folder-broken.msh': broken, 'notes.txt': b'not a pointer\n'}
    scripted('open hand.msh\nmove 470 260\nscreen folder-hand.png\n', 'folder-hand', cwd=pointers)
    with another_browser(page.base) as p:
        p.load()
        put_in_folder(p, placed)
        choose_work_folder(p)
        want = ['folder-broken.msh', 'hand.msh', 'other.msh']
        wait('the folder\'s pointers listed', lambda: folder_listed(p) == want)

        clear_downloads(p)
        perform(p, save_script('infolder'))
        saved = (EXPECTED / 'infolder.msh').read_bytes()
        wait('the save said', lambda: 'Saved infolder.msh in the folder work' in p.status_text())
        files, beside = folder_files(p)
        if files != dict(placed, **{'infolder.msh': saved}) or beside != ['work']:
            fail(f'after the save the folder holds {sorted(files)} (infolder.msh the desktop\'s: '
                 f'{files.get("infolder.msh") == saved}), beside it {beside}')
        if downloaded('infolder.msh') != saved or 'infolder.msh' not in kept_names(p):
            fail('infolder.msh is not downloaded and kept in the browser as well')
        wait('the save listed', lambda: folder_listed(p) == sorted(want + ['infolder.msh']))

        in_folder_list(p, 'folder-broken.msh', 'Open')
        wait('the message', lambda: message in p.status_text())
        if not p.state('running'):
            fail('a broken pointer of the folder ended the editor')
        in_folder_list(p, 'hand.msh', 'Open')
        expect_opened(p, 'hand.msh', 'folder-hand.png')
        wait('the folder listed again', lambda: len(folder_listed(p)) == 4)
        in_folder_list(p, 'other.msh', None)
        wait('other.msh checked', lambda: p.js(
            'return document.getElementById("check").innerText;') == 'other.msh: ok')

        p.d.find_element(By.ID, 'folder-stop').click()
        if folder_listed(p) or 'no longer works in the folder work' not in p.status_text():
            fail('after Stop the page says ' + repr(p.status_text()))
        p.load()
        if 'Work in a folder' not in folder_text(p) or 'work' in folder_text(p).split():
            fail('a later visit works in the folder it stopped working in: ' + folder_text(p))
        perform(p, save_script('afterstop'))
        wait('the save said', lambda: 'Saved afterstop.msh and downloaded it.' in p.status_text())
        if 'afterstop.msh' in folder_files(p)[0]:
            fail('a save after Stop went into the folder')


# In the page, before its own script: the browser's leave to use a folder is 'prompt' at this
# visit until the page asks for it, and then ANSWER. Each request is noted with whether a click
# was under way (the browser asks the user only then).
ASKING = '''
(() => {
  const P = FileSystemHandle.prototype, query = P.queryPermission, request = P.requestPermission;
  let allowed = false;
  window.kervoAsked = [];
  P.queryPermission = function (d) {
    return allowed ? query.call(this, d) : Promise.resolve('prompt');
  };
  P.requestPermission = function (d) {
    kervoAsked.push(navigator.userActivation.isActive);
    allowed = ANSWER === 'granted';
    return allowed ? request.call(this, d) : Promise.resolve(ANSWER);
  };
})();
'''


@contextlib.contextmanager
def asked_again(page, answer):
    added = page.d.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
        'source': ASKING.replace('ANSWER', repr(answer))})
    try:
        yield
    finally:
        page.d.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument',
                               {'identifier': added['identifier']})


def test_folder_asked_again(page):
    """At a later visit the page asks the browser again for the folder it remembers, in a click
    on Allow again: until then, and after a refusal, a save is downloaded and kept in the browser,
    and the status says in plain words that it did not go into the folder."""
    with another_browser(page.base) as p:
        p.load()
        choose_work_folder(p)
        for answer in ['denied', 'granted']:
            with asked_again(p, answer):
                p.load()
                if folder_listed(p) or 'asks again' not in folder_text(p) or \
                        not p.d.find_element(By.ID, 'folder-allow').is_displayed():
                    fail(f'{answer}: a later visit took up the folder: {folder_text(p)!r}')
                clear_downloads(p)
                name = 'waiting' + answer
                save_as(p, name)
                wait('the save to be said', lambda: f'Could not write {name}.msh in the folder '
                     'work: the browser has not let KERVO use it on this visit (Allow again). '
                     'It is downloaded and kept in this browser.' in p.status_text())
                downloaded(name + '.msh')
                if name + '.msh' not in kept_names(p) or \
                        name + '.msh' in folder_files(p)[0]:
                    fail(f'{name}.msh is not kept in the browser alone')
                p.d.find_element(By.ID, 'folder-allow').click()
                wait('the browser to be asked', lambda: p.js('return kervoAsked;'))
                if p.js('return kervoAsked;') != [True]:
                    fail('the page asked for the folder outside a click: ' +
                         str(p.js('return kervoAsked;')))
            if answer == 'denied':
                wait('the refusal said', lambda: 'The browser did not let KERVO use the folder '
                     'work' in p.status_text())
                if not p.d.find_element(By.ID, 'folder-allow').is_displayed():
                    fail('after a refusal Allow again is gone')
        wait('the folder in use again', lambda: 'Working in the folder work' in folder_text(p))
        save_as(p, 'allowed')
        wait('the save in the folder',
             lambda: 'Saved allowed.msh in the folder work' in p.status_text())
        if 'allowed.msh' not in folder_files(p)[0]:
            fail('allowed.msh is said to be in the folder, and is not')


def test_folder_trouble(page):
    """A write that fails leaves the folder's file as it was, and the folder gone takes nothing:
    each said in the status in plain words, the save downloaded and kept in the browser."""
    old = (SOURCE / 'data/pointers/arrow.msh').read_bytes()
    with another_browser(page.base) as p:
        p.load()
        put_in_folder(p, {'full.msh': old})
        choose_work_folder(p)
        for name, trouble, why in [
                ('full', 'FileSystemWritableFileStream.prototype.write = () => Promise.reject('
                         'new DOMException("No room", "QuotaExceededError"));',
                 'the disk is full'),
                ('gone', WORK_FOLDER + 'return navigator.storage.getDirectory().then((root) => '
                                       'root.removeEntry("work", {recursive: true}));',
                 'the folder is gone (moved or removed)')]:
            p.d.execute_async_script('Promise.resolve((() => {' + trouble + '})())'
                                     '.then(arguments[arguments.length - 1]);')
            clear_downloads(p)
            save_as(p, name)
            wait(f'{name}: the trouble said', lambda: f'Could not write {name}.msh in the folder '
                 f'work: {why}. It is downloaded and kept in this browser.' in p.status_text())
            downloaded(name + '.msh')
            if name + '.msh' not in kept_names(p):
                fail(f'{name}.msh is not kept in the browser')
            if name == 'full' and folder_files(p)[0] != {'full.msh': old}:
                fail(f'a write that failed left {folder_files(p)[0]} in the folder')
        beside = folder_files(p)[1]
        if beside != []:
            fail(f'the folder gone, a save left {beside} where it was')


def test_folder_only_where_the_browser_has_it(page):
    """The control to work in a folder is there where the browser has the directory picker
    (Chromium) and nowhere else, where a save says what it always says."""
    page.load()
    has = page.js('return "showDirectoryPicker" in window;')
    shown = page.js('return !document.getElementById("work-folder").hidden;')
    if has != (ENGINE == 'chromium') or shown != has:
        fail(f'the browser has the directory picker: {has}; the folder control shown: {shown}')
    if has:
        return
    text = page.js('return document.querySelector("aside").innerText;')
    if 'Work in a folder' in text or 'Allow again' in text:
        fail('the page offers a folder the browser cannot give it')
    clear_downloads(page)
    save_as(page, 'nofolder')
    downloaded('nofolder.msh')
    if page.js('return document.getElementById("message").innerText.trim();') != \
            'Saved nofolder.msh and downloaded it.':
        fail('a save says ' + repr(page.status_text()))


# ---- Importing: kervo-msh import's formats, opened in the editor as the NAME.msh it makes.

X11_BITMAPS = pathlib.Path('/usr/include/X11/bitmaps')
WHITEGLASS = pathlib.Path('/usr/share/icons/whiteglass/cursors')


def windows_cursor(picture, hot):
    """A .cur of one 16 x 16 1-bit image of the picture (B black, W white, . transparent,
    R inverted): its XOR mask the driver's cursor mask, its AND mask the screen mask."""
    xor = [sum(1 << (15 - c) for c, p in enumerate(row) if p in 'WR') for row in picture]
    and_ = [sum(1 << (15 - c) for c, p in enumerate(row) if p in '.R') for row in picture]
    image = (b'\x28\0\0\0\x10\0\0\0\x20\0\0\0\x01\0\x01\0' + bytes(24) +
             b'\0\0\0\0\xff\xff\xff\0' +
             b''.join(w.to_bytes(2, 'big') + bytes(2) for mask in (xor, and_)
                      for w in reversed(mask)))
    return (b'\0\0\x02\0\x01\0\x10\x10\0\0' + hot[0].to_bytes(2, 'little') +
            hot[1].to_bytes(2, 'little') + len(image).to_bytes(4, 'little') +
            (22).to_bytes(4, 'little') + image)


def png_picture(pixels):
    """A 16 x 16 8-bit RGBA PNG of the pixels, {(x, y): (r, g, b, a)}, the rest transparent."""
    rows = b''.join(b'\0' + b''.join(bytes(pixels.get((x, y), (0, 0, 0, 0))) for x in range(16))
                    for y in range(16))
    def chunk(kind, data):
        return (len(data).to_bytes(4, 'big') + kind + data +
                zlib.crc32(kind + data).to_bytes(4, 'big'))
    header = (16).to_bytes(4, 'big') * 2 + bytes([8, 6, 0, 0, 0])
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows)) +
            chunk(b'IEND', b''))


def import_fixtures(work):
    """The files to import, in work: the gallery's pointers as kervo-msh export writes them, X11's
    own cursor bitmaps and theme cursors, a Windows cursor, and a file of none of those formats."""
    work.mkdir()
    pointers = SOURCE / 'data/pointers'
    for name, args in [('hand', ['--format', 'png', '-o', 'hand.png']),
                       ('arrow', ['--format', 'png', '--invert-colour', '00FF00', '-o',
                                  'green.png']),
                       ('arrow', ['--format', 'xbm', '--hotspot', '2,5', '-o', 'arrow.xbm']),
                       ('crosshair', ['--format', 'xbm', '--hotspot', '7,7', '-o', 'cross.xbm']),
                       ('move', ['--format', 'xcursor', '--hotspot', '7,7', '-o',
                                 'move.xcursor'])]:
        r = desktop('kervo-msh', ['export', str(pointers / (name + '.msh'))] + args, work)
        if r.returncode != 0:
            fail(f'kervo-msh export {name}: {r.stderr}')
    for f in [X11_BITMAPS / 'left_ptr', X11_BITMAPS / 'left_ptrmsk', WHITEGLASS / 'hand2']:
        shutil.copy(f, work / f.name)
    (work / 'box.cur').write_bytes(windows_cursor(
        ['BBBBBBBBBBBBBBBB', 'BWWWWWWWWWWWWWWB', 'BW............WB', 'BW.RRRRRRRRRR.WB'] +
        ['BW.R........R.WB'] * 8 +
        ['BW.RRRRRRRRRR.WB', 'BW............WB', 'BWWWWWWWWWWWWWWB', 'BBBBBBBBBBBBBBBB'], (5, 9)))
    # An X bitmap whose hot spot lies outside its 16 x 16 pixels.
    (work / 'far.xbm').write_text('#define far_width 16\n#define far_height 16\n'
                                  '#define far_x_hot 20\n#define far_y_hot 3\n'
                                  'static unsigned char far_bits[] = {' + '0x81, ' * 32 + '};\n')
    (work / 'notes.txt').write_text('not a pointer\n')
    # Which pixel the import names, and in which colour, shows the picture read as it is.
    (work / 'red.png').write_bytes(png_picture({(2, 1): (0, 0, 0, 255), (3, 4): (255, 0, 0, 255)}))
    (work / 'hand_mask.xbm').write_bytes((work / 'arrow_mask.xbm').read_bytes())


def set_import_options(page, resize=False, threshold='50', invert='#ff00ff'):
    page.js('document.getElementById("import-resize").checked = arguments[0];'
            'document.getElementById("import-threshold").value = arguments[1];'
            'document.getElementById("import-invert").value = arguments[2];',
            resize, threshold, invert)


def give_files(page, how, paths):
    """The files to the page by the picker, all picked at once, or in one drop."""
    if how == 'picker':
        page.d.find_element(By.ID, 'picker').send_keys('\n'.join(str(p) for p in paths))
        return
    page.js('''
        const dt = new DataTransfer();
        for (const [name, data] of arguments[0]) {
          dt.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
        }
        document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true,
                                                      cancelable: true}));''',
            [[p.name, base64.b64encode(p.read_bytes()).decode()] for p in paths])


def page_folders(page):
    """What the folders of opened files and of exports hold."""
    return page.js('return ["/opened", "/exports"].map((d) => '
                   'Module.FS.readdir(d).filter((n) => n !== "." && n !== ".."));')


# Each import: the files given together, how, the page's options as set_import_options takes
# them, and the same import's arguments for the desktop kervo-msh.
IMPORTS = [
    (['hand.png'], 'picker', {}, ['hand.png']),
    (['green.png'], 'drop', {'invert': '#00ff00'}, ['green.png', '--invert-colour', '00FF00']),
    (['arrow_mask.xbm', 'arrow.xbm'], 'drop', {}, ['arrow.xbm', '--mask', 'arrow_mask.xbm']),
    (['left_ptr', 'left_ptrmsk'], 'picker', {}, ['left_ptr', '--mask', 'left_ptrmsk']),
    (['cross.xbm'], 'picker', {}, ['cross.xbm']),
    (['move.xcursor'], 'drop', {'threshold': '80'}, ['move.xcursor', '--threshold', '80']),
    (['hand2'], 'picker', {'resize': True}, ['hand2', '--resize']),
    (['box.cur'], 'drop', {}, ['box.cur']),
    (['far.xbm'], 'drop', {}, ['far.xbm']),
]


def test_importing(page):
    """Each format kervo-msh import takes, picked or dropped with the page's options, opens in the
    editor as the NAME.msh the desktop's import makes: the grid as `kervo NAME.msh` shows it, the
    hot spot the import reports in the boxes (0,0 where it gives none or one outside the pointer,
    which the page says), nothing else left in the page's folders."""
    work = WORK / 'import'
    import_fixtures(work)
    for files, how, options, args in IMPORTS:
        name = pathlib.Path(args[0]).stem + '.msh'
        case = f'{" and ".join(files)} by the {how}'
        made = desktop('kervo-msh', ['import'] + args + ['-o', name], work)
        if made.returncode != 0:
            fail(f'the desktop kervo-msh import of {case}: {made.stderr}')
        hot = ['0', '0']
        if ': hot spot ' in made.stdout:
            hot = made.stdout.split(': hot spot ')[1].split()[0].rstrip(',').split(',')
        given = [args[0]] + ([args[args.index('--mask') + 1]] if '--mask' in args else [])
        said = 'Imported ' + ' and '.join(given) + ' as ' + name
        if any(int(v) > 15 for v in hot):
            said += f': its hot spot {",".join(hot)} is outside the 16 x 16 pointer.'
            hot = ['0', '0']
        scripted(f'open {name}\nmove 470 260\nscreen import-{name}.png\n', 'import-' + name,
                 cwd=work)
        page.load()
        set_import_options(page, **options)
        give_files(page, how, [work / f for f in files])
        expect_opened(page, name, f'import-{name}.png', 'the page to open ' + case)
        boxes = page.js('return [document.getElementById("hot-x").value, '
                        'document.getElementById("hot-y").value];')
        if boxes != hot:
            fail(f'{case}: the hot spot boxes say {boxes}, kervo-msh {made.stdout!r}')
        if said not in page.status_text():
            fail(f'{case}: the page says {page.status_text()!r}')
        if page_folders(page) != [[name], []]:
            fail(f'{case}: the page\'s folders hold {page_folders(page)}')


def test_import_refused(page):
    """A file kervo-msh import cannot convert shows the desktop import's message, and two
    pointers at once the page's own, and nothing opens: the editor runs on with what it had, and
    the page's folders keep nothing of them."""
    work = WORK / 'import-refused'
    import_fixtures(work)
    page.load('?open=hand.msh')
    for files, how, args in [(['hand2'], 'drop', ['hand2']),
                             (['notes.txt'], 'picker', ['notes.txt']),
                             (['red.png'], 'drop', ['red.png']),
                             (['hand.png', 'hand_mask.xbm'], 'drop',
                              ['hand.png', '--mask', 'hand_mask.xbm']),
                             (['hand.png', 'left_ptrmsk'], 'picker', None)]:
        message = ('The page opens one pointer at a time: pick or drop one file, or an XBM with '
                   'its mask.')
        if args:
            want = desktop('kervo-msh', ['import'] + args + ['-o', 'out.msh'], work)
            if want.returncode == 0 or (work / 'out.msh').exists():
                fail(f'the desktop kervo-msh imported {files}')
            message = want.stderr.strip()
        page.js('window.kervoStayed = true;')
        give_files(page, how, [work / f for f in files])
        wait(f'the message for {files}', lambda: message in page.status_text())
        if page.status_text().strip() != message:
            fail(f'for {files} the page says {page.status_text()!r}, kervo-msh {message!r}')
        stayed = page.js('return window.kervoStayed === true && kervoPage.running && '
                         'document.getElementById("pointer").innerText;')
        if stayed != 'Pointer: hand.msh':
            fail(f'{files} left the page saying {stayed!r}')
        if page_folders(page) != [['hand.msh'], []]:
            fail(f'{files}: the page\'s folders hold {page_folders(page)}')


TESTS = [test_script_and_save, test_companion, test_at_twice_the_size, test_reload_keeps_the_folder, test_ways_out,
         test_stray_clicks, test_bell, test_full_screen, test_opening, test_gallery,
         test_broken_file, test_key_table,
         test_save_outside_the_folder, test_site_data_blocked, test_tab_name_from_elsewhere,
         test_tabs_without_locks, test_any_window, test_crisp_at_any_scaling, test_offline,
         test_installable, test_opened_from_disk, test_status_is_current, test_reopen,
         test_exports_together, test_try_view, test_folder_only_where_the_browser_has_it,
         test_work_in_a_folder, test_folder_asked_again, test_folder_trouble, test_importing,
         test_import_refused]

# What an engine cannot be tested for here, and why: each is told in every run, never left out
# unsaid.
FOLDER_ELSEWHERE = ('only Chromium has the File System Access API\'s directory picker: elsewhere '
                    'the page offers no folder (test_folder_only_where_the_browser_has_it)')
CANNOT = {
    ('firefox', 'test_bell'):
        'headless Firefox keeps every AudioContext suspended on a machine with no sound device '
        '(Chromium brings a fake one)',
    ('webkit', 'test_site_data_blocked'):
        'WebKitGTK has no setting that refuses a site its storage: MiniBrowser\'s '
        '--cookies-policy=never refuses cookies, and IndexedDB still opens',
    ('firefox', 'test_installable'):
        'installability is Chromium\'s own check (DevTools\' Page.getInstallabilityErrors)',
    ('webkit', 'test_installable'):
        'installability is Chromium\'s own check (DevTools\' Page.getInstallabilityErrors)',
    ('webkit', 'test_crisp_at_any_scaling'):
        'WebKitGTK on X scales by whole numbers alone (GDK_SCALE): 125% and 150% cannot be set',
    **{(engine, test): FOLDER_ELSEWHERE for engine in ['firefox', 'webkit']
       for test in ['test_work_in_a_folder', 'test_folder_asked_again', 'test_folder_trouble']},
    ('webkit', 'test_tabs_without_locks'):
        'MiniBrowser keeps a tab its driver opened in the background, hidden, where the page gets '
        'no frames, and no WebDriver command brings it forward',
}


def main():
    DOWNLOADS.mkdir()
    server = serve()
    base = f'http://127.0.0.1:{server.server_address[1]}/'
    driver = browser()
    page = Page(driver, base)
    only = os.environ.get('KERVO_PAGE_TESTS', '').split()
    try:
        for test in TESTS:
            if only and test.__name__ not in only:
                continue
            if (ENGINE, test.__name__) in CANNOT:
                print(f'not  {ENGINE} {test.__name__}: {CANNOT[ENGINE, test.__name__]}')
                continue
            start = time.monotonic()
            try:
                test(page)
                print(f'ok   {ENGINE} {test.__name__} ({time.monotonic() - start:.1f} s)')
            except Exception as e:  # one test's failure must not hide the others'
                failures.append(test.__name__)
                with contextlib.suppress(Exception):
                    driver.save_screenshot(str(WORK / (test.__name__ + '.png')))
                print(f'FAIL {ENGINE} {test.__name__}: {e}')
    finally:
        driver.quit()
        server.shutdown()
    if failures:
        print(f'page test failed in {ENGINE}: {" ".join(failures)} (pictures in {WORK})')
        return 1
    shutil.rmtree(WORK)
    print(f'page test passed in {ENGINE}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
