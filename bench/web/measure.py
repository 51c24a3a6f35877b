"""The page's figures in each browser engine (Chromium, Firefox, WebKit: tests/web/engines.py)
side by side, each served from a server of its own on 127.0.0.1: navigation to the first frame (on
a first visit, on the visits after it, and from the service worker's cache with the server gone),
a click to the changed canvas pixel, the browser's CPU while the page is idle and while the
pointer moves, and the bytes a first visit transfers, gzipped. Prints a Markdown table; with a
third argument, writes a screenshot of the page in Chromium there.

Usage: measure.py SITE REPETITIONS [SCREENSHOT.png]
"""
import contextlib
import functools
import gzip
import http.server
import math
import pathlib
import statistics
import sys
import tempfile
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / 'tests/web'))
import engines  # noqa: E402

SITE = pathlib.Path(sys.argv[1]).resolve()
REPS = int(sys.argv[2])
SHOT = sys.argv[3] if len(sys.argv) > 3 else None
# A browser started for each first visit takes seconds: half as many of them.
FRESH = max(1, REPS // 2)


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served():
    """The site on a server of its own: an origin, so a service worker, of its own."""
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(Quiet, directory=str(SITE)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield server
    finally:
        take_away(server)


def take_away(server):
    """The server gone, as the page tests' test_offline takes it: its port refuses a connection."""
    server.shutdown()
    server.server_close()


def wait(d, script, *args, timeout=10.0):
    end = time.monotonic() + timeout
    while not d.execute_script(script, *args):
        if time.monotonic() > end:
            raise RuntimeError('timed out: ' + script)
        time.sleep(0.005)


def start(d, url):
    d.get(url)
    wait(d, 'return !!window.kervoPage && kervoPage.frames > 0 && kervoPage.settles > 0 && '
            'kervoPage.painted();')


def first_frame(d, url):
    """Navigation to the first frame on the canvas, ms, on the page's own clock."""
    start(d, url)
    return d.execute_script('return kervoPage.firstFrameMs;')


def first_visit(engine, downloads, url):
    """The first frame of a browser started afresh: engines.start gives each a new profile of its
    own (chromedriver's, Firefox's, WebKit's HOME), so there is no worker and nothing cached."""
    d = engines.start(engine, downloads)
    try:
        return first_frame(d, url)
    finally:
        d.quit()


def from_cache(engine, downloads, url, server):
    """The first frames of loads from the worker's cache once the server is gone, in a browser of
    their own right after the visit that filled it. (In WebKit, MiniBrowser under its driver, the
    worker's cache is still there but empty once no page of the site has been open for a while,
    35 s here, as after the figures on an empty page: the worker then has nothing to answer
    with.)"""
    d = engines.start(engine, downloads)
    try:
        start(d, url)
        # The worker takes the page once it has installed, and so filled its cache.
        wait(d, 'return !!navigator.serviceWorker.controller;', timeout=15)
        take_away(server)
        return [first_frame(d, url) for _ in range(REPS)]
    finally:
        d.quit()


def to_page(d, x, y):
    """The whole CSS pixel of the viewport that lies within the canvas's pixel (x, y)."""
    r = d.execute_script('const r = document.getElementById("screen").getBoundingClientRect();'
                         'return [r.left, r.top, r.width / 640];')
    return tuple(math.ceil(start + v * r[2]) for start, v in [(r[0], x), (r[1], y)])


def mouse(d, kind, x, y, button='none', buttons=0):
    engines.mouse(d, kind, *to_page(d, x, y), button, buttons)


def cpu_percent(d, seconds, during=None):
    """The browser's processes' CPU over the seconds, % of a core, while during(end) runs."""
    t0, w0 = engines.cpu_seconds(d), time.monotonic()
    if during:
        during(w0 + seconds)
    time.sleep(max(0.0, w0 + seconds - time.monotonic()))
    return 100 * (engines.cpu_seconds(d) - t0) / (time.monotonic() - w0)


def at_rest(d, most=30.0, quiet=3):
    """Waits until the browser has spent under 5% of a core in each of `quiet` seconds in a row;
    the seconds it took. One quiet second is not enough: WebKit may start its work on a load's
    code a second or more after the load."""
    w0 = time.monotonic()
    still = 0
    while still < quiet:
        still = still + 1 if cpu_percent(d, 1) < 5 else 0
        if time.monotonic() - w0 > most:
            raise RuntimeError(f'the browser is not at rest after {most} s')
    return time.monotonic() - w0 - quiet


def spread(values, unit, digits=1):
    return (f'{statistics.median(values):.{digits}f}{" " + unit if unit else ""} '
            f'({min(values):.{digits}f}-{max(values):.{digits}f})')


# Notes when the release reaches the page, before the page's own handler, and the cell's pixel
# before it; the page notes when each frame is put on the canvas. After the release nothing else
# changes the picture, so the last frame once the pixel has changed is the one that changed it.
# (The event's own timeStamp is not on the page's clock in every engine, nor is it taken at the
# same point by every driver.)
WATCH = '''
const [x, y] = arguments;
const c = document.getElementById('screen');
window.benchBefore = c.getContext('2d').getImageData(x, y, 1, 1).data.join();
window.benchUp = null;
addEventListener('pointerup', () => { window.benchUp = performance.now(); },
                 {capture: true, once: true});
'''
CHANGED = '''
const [x, y] = arguments;
const now = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data.join();
return window.benchUp !== null && now !== window.benchBefore && kervoPage.painted();
'''


def measure(engine, server, downloads, shot):
    """The figures of one engine on the server, which it takes away, each a list of
    repetitions."""
    base = f'http://127.0.0.1:{server.server_address[1]}/'
    f = {'fresh': [first_visit(engine, downloads, base) for _ in range(FRESH)]}
    d = engines.start(engine, downloads)
    try:
        f['first'] = [first_frame(d, base) for _ in range(REPS)]

        f['clicks'] = []
        start(d, base)
        for i in range(REPS * 4):
            r, c = divmod(i, 16)
            x, y = 207 + 15 * c, 157 + 15 * r
            mouse(d, 'mouseMoved', x + 3, y + 3)
            wait(d, 'return kervoPage.painted();')
            time.sleep(0.1)
            d.execute_script(WATCH, x - 4, y - 4)
            mouse(d, 'mousePressed', x, y, 'left', 1)
            mouse(d, 'mouseReleased', x, y, 'left', 0)
            wait(d, CHANGED, x - 4, y - 4)
            f['clicks'].append(d.execute_script('return kervoPage.lastFrameMs - window.benchUp;'))

        # The browser on an empty page, then on the page: what the page adds to it. WebKit works on
        # for seconds after each load, with the keyboard test's small module too: the load's
        # work, which is not the page's idling, so each waits for the browser to come to rest.
        d.get('about:blank')
        at_rest(d)
        f['blank'] = [cpu_percent(d, 10 / 3) for _ in range(3)]
        start(d, base)
        f['settle'] = [at_rest(d)]
        f['idle'] = [cpu_percent(d, 10 / 3) for _ in range(3)]

        # The same moves over the side panel, where the page does nothing with them: what the
        # browser itself spends on taking them.
        f['moving'], f['beside'] = [], []
        for rep in range(3):
            for where, figures in [(0, f['moving']), (720, f['beside'])]:
                def moves(end):
                    w0 = time.monotonic()
                    for i in range(300):
                        mouse(d, 'mouseMoved', where + 100 + (i * 3 + rep) % 200,
                              100 + (i * 7) % 300)
                        time.sleep(max(0, w0 + (i + 1) * 0.01 - time.monotonic()))
                figures.append(cpu_percent(d, 3, moves))

        if shot:
            start(d, base + '?open=arrow.msh')
            mouse(d, 'mouseMoved', 470, 260)
            mouse(d, 'mouseMoved', 20, 33)
            mouse(d, 'mousePressed', 20, 33, 'left', 1)
            mouse(d, 'mouseReleased', 20, 33, 'left', 0)
            mouse(d, 'mouseMoved', 60, 64)
            time.sleep(0.5)
            d.save_screenshot(shot)
    finally:
        d.quit()
    # Last, as the server does not come back.
    f['offline'] = from_cache(engine, downloads, base, server)
    return f


def main():
    figures = {}
    for e in engines.ENGINES:
        with served() as server, tempfile.TemporaryDirectory(
                prefix='kervo-bench-web.', ignore_cleanup_errors=True) as downloads:
            figures[e] = measure(e, server, pathlib.Path(downloads),
                                 SHOT if e == 'chromium' else None)

    page_files = ['index.html', 'page.css', 'page.js', 'kervo.js', 'kervo.wasm', 'hotspots']
    def gz(name):
        return len(gzip.compress((SITE / name).read_bytes(), 9))
    transferred = sum(gz(f) for f in page_files)
    wasm = gz('kervo.wasm')
    whole = sum(gz(f.name) for f in SITE.iterdir() if f.is_file())

    def row(figure, key, goal):
        cells = ' | '.join(spread(figures[e][key], '') for e in engines.ENGINES)
        print(f'| {figure} | {cells} | {goal} |')

    print('| figure, the page | ' + ' | '.join(engines.ENGINES) + ' | goal |')
    print('|---|' + '---|' * len(engines.ENGINES) + '---|')
    row(f'a first visit: navigation -> first frame on the canvas, ms, {FRESH} loads, each in a '
        f'browser started afresh', 'fresh', 'under 300')
    row(f'the visits after it, in one browser (the worker goes to the server first), ms, '
        f'{REPS} loads', 'first', 'under 300')
    row(f'the same from the service worker\'s cache, the server gone, ms, {REPS} loads', 'offline',
        'under 100')
    row(f'click to pixel: pointer release -> the cell\'s pixel changed on the canvas, ms, '
        f'{REPS * 4} clicks', 'clicks', 'within 16.7 (one frame)')
    row('after the load, until the browser is at rest (under 5% of a core in each of 3 seconds), s',
        'settle', '')
    row('CPU of the browser while the page is idle after that, % of a core, 3 x 3.3 s', 'idle',
        'under 1')
    row('the same on an empty page (the browser\'s own), % of a core', 'blank', '')
    row('CPU of the browser while the pointer moves, 100 moves/s, % of a core, 3 x 3 s',
        'moving', '')
    row('the same moves over the side panel (the browser\'s own cost), % of a core', 'beside',
        '')
    print(f'| a first visit\'s files gzipped (kervo.wasm {wasm / 1024:.0f} KiB), KiB | '
          + ' | '.join([f'{transferred / 1024:.0f} (whole site {whole / 1024:.0f})'] * 3)
          + ' | under 300 |')


if __name__ == '__main__':
    main()
