"""The page's figures in headless Chromium, served from 127.0.0.1: navigation to the first frame,
a click to the changed canvas pixel, the page's CPU while idle and while the pointer moves, and
the bytes a first visit transfers, gzipped. Prints a Markdown table; with a third argument,
writes a screenshot of the page there.

Usage: measure.py SITE REPETITIONS [SCREENSHOT.png]
"""
import functools
import gzip
import http.server
import pathlib
import statistics
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SITE = pathlib.Path(sys.argv[1]).resolve()
REPS = int(sys.argv[2])
SHOT = sys.argv[3] if len(sys.argv) > 3 else None


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve():
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(Quiet, directory=str(SITE)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for a in ['--headless=new', '--no-sandbox', '--window-size=1280,1000', '--disable-gpu']:
        options.add_argument(a)
    d = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    d.execute_cdp_cmd('Performance.enable', {})
    return d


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


def to_page(d, x, y):
    r = d.execute_script('const r = document.getElementById("screen").getBoundingClientRect();'
                         'return [r.left, r.top, r.width / 640];')
    return r[0] + (x + 0.5) * r[2], r[1] + (y + 0.5) * r[2]


def mouse(d, kind, x, y, button='none', buttons=0):
    px, py = to_page(d, x, y)
    d.execute_cdp_cmd('Input.dispatchMouseEvent', {'type': kind, 'x': px, 'y': py,
                                                   'button': button, 'buttons': buttons,
                                                   'clickCount': 1})


def task_seconds(d):
    metrics = d.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return next(m['value'] for m in metrics if m['name'] == 'TaskDuration')


def spread(values, unit, digits=1):
    return (f'{statistics.median(values):.{digits}f}{" " + unit if unit else ""} '
            f'({min(values):.{digits}f}-{max(values):.{digits}f})')


# Notes the release's time and the cell's pixel before it; the page notes when each frame is put
# on the canvas. After the release nothing else changes the picture, so the last frame once the
# pixel has changed is the one that changed it.
WATCH = '''
const [x, y] = arguments;
const c = document.getElementById('screen');
window.benchBefore = c.getContext('2d').getImageData(x, y, 1, 1).data.join();
window.benchUp = null;
c.addEventListener('pointerup', (e) => { window.benchUp = e.timeStamp; }, {once: true});
'''
CHANGED = '''
const [x, y] = arguments;
const now = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data.join();
return window.benchUp !== null && now !== window.benchBefore && kervoPage.painted();
'''


def main():
    server = serve()
    base = f'http://127.0.0.1:{server.server_address[1]}/'
    d = browser()
    try:
        first = []
        for _ in range(REPS):
            start(d, base)
            first.append(d.execute_script('return kervoPage.firstFrameMs;'))

        clicks = []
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
            clicks.append(d.execute_script('return kervoPage.lastFrameMs - window.benchUp;'))

        start(d, base)
        time.sleep(1)
        idle = []
        for _ in range(3):
            t0, w0 = task_seconds(d), time.monotonic()
            time.sleep(10 / 3)
            idle.append(100 * (task_seconds(d) - t0) / (time.monotonic() - w0))

        # The same moves over the side panel, where the page does nothing with them: what the
        # browser itself spends on taking them.
        moving, beside = [], []
        for rep in range(3):
            for where, figures in [(0, moving), (720, beside)]:
                t0, w0 = task_seconds(d), time.monotonic()
                for i in range(300):
                    mouse(d, 'mouseMoved', where + 100 + (i * 3 + rep) % 200, 100 + (i * 7) % 300)
                    time.sleep(max(0, w0 + (i + 1) * 0.01 - time.monotonic()))
                figures.append(100 * (task_seconds(d) - t0) / (time.monotonic() - w0))

        if SHOT:
            start(d, base + '?open=arrow.msh')
            mouse(d, 'mouseMoved', 470, 260)
            mouse(d, 'mouseMoved', 20, 33)
            mouse(d, 'mousePressed', 20, 33, 'left', 1)
            mouse(d, 'mouseReleased', 20, 33, 'left', 0)
            mouse(d, 'mouseMoved', 60, 64)
            time.sleep(0.5)
            d.save_screenshot(SHOT)
    finally:
        d.quit()
        server.shutdown()

    page_files = ['index.html', 'page.css', 'page.js', 'kervo.js', 'kervo.wasm', 'hotspots']
    def gz(name):
        return len(gzip.compress((SITE / name).read_bytes(), 9))
    transferred = sum(gz(f) for f in page_files)
    wasm = gz('kervo.wasm')
    whole = sum(gz(f.name) for f in SITE.iterdir() if f.is_file())

    print('| figure, the page in headless Chromium | KERVO | goal |')
    print('|---|---|---|')
    print(f'| navigation -> first frame on the canvas, ms, {REPS} loads | '
          f'{spread(first, "")} | under 300 |')
    print(f'| click to pixel: pointer release -> the cell\'s pixel changed on the canvas, ms, '
          f'{len(clicks)} clicks | {spread(clicks, "")} | within 16.7 (one frame) |')
    print(f'| CPU of the page while idle, % of a core, 3 x 3.3 s | {spread(idle, "")} | '
          f'under 1 |')
    print(f'| CPU of the page while the pointer moves, 100 moves/s, % of a core, 3 x 3 s | '
          f'{spread(moving, "")} | |')
    print(f'| the same moves over the side panel (the browser\'s own cost), % of a core | '
          f'{spread(beside, "")} | |')
    print(f'| a first visit\'s files gzipped (kervo.wasm {wasm / 1024:.0f} KiB), KiB | '
          f'{transferred / 1024:.0f} (whole site {whole / 1024:.0f}) | under 300 |')


if __name__ == '__main__':
    main()
