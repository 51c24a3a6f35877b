"""The release's site unpacked as a user puts it on a web server, served from the root and from a
sub-folder (/kervo/), in headless Chromium: at both, every file the page asks for is found, the
editor starts and draws, a pointer of the gallery opens by ?open=, KERVO.COM is offered, and the
footer tells the version.

Usage: site_test.py kervo-web-VERSION.zip VERSION
"""
import functools
import http.server
import pathlib
import shutil
import sys
import tempfile
import threading
import time
import zipfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ZIP, VERSION = pathlib.Path(sys.argv[1]).resolve(), sys.argv[2]
WORK = pathlib.Path(tempfile.mkdtemp(prefix='kervo-site-test.'))


def fail(message):
    raise AssertionError(message)


def wait(what, condition, timeout=20.0):
    end = time.monotonic() + timeout
    while not (value := condition()):
        if time.monotonic() > end:
            fail('timed out waiting for ' + what)
        time.sleep(0.05)
    return value


class Logged(http.server.SimpleHTTPRequestHandler):
    """Keeps each request's path and status, for the files the page asked for and missed."""
    requests = []

    def log_message(self, *args):
        pass

    def log_request(self, code='-', size='-'):
        Logged.requests.append((self.path, int(code)))


def serve(folder):
    handler = functools.partial(Logged, directory=str(folder))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for a in ['--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=1280,1000']:
        options.add_argument(a)
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def check(driver, base):
    Logged.requests.clear()
    driver.get(base)
    js = driver.execute_script
    wait('the editor to start at ' + base, lambda: js(
        'return !!window.kervoPage && kervoPage.running && kervoPage.frames > 0;'))
    footer = js('const f = document.querySelector("footer"); return f ? f.innerText : "";')
    if f'KERVO {VERSION}' not in footer:
        fail(f'the footer at {base} says {footer!r}, not KERVO {VERSION}')
    wait('KERVO.COM to be offered at ' + base, lambda: not js('return document.getElementById("dos").hidden;'))
    driver.get(base + '?open=hand.msh')
    wait("hand.msh's hot spot at " + base, lambda: js(
        'return [document.getElementById("hot-x").value, document.getElementById("hot-y").value];'
    ) == ['5', '0'])
    # The browser asks for /favicon.ico by itself.
    asked = [(p, c) for p, c in Logged.requests if p != '/favicon.ico']
    missed = [(p, c) for p, c in asked if c >= 400]
    if missed:
        fail(f'at {base} the page asked for what is not there: {missed}')
    outside = [p for p, _ in asked if not p.startswith(urlpath(base))]
    if outside:
        fail(f'at {base} the page asked for files outside its folder: {outside}')


def urlpath(base):
    return '/' + base.split('/', 3)[3]


def main():
    with zipfile.ZipFile(ZIP) as z:
        z.extractall(WORK / 'unpacked')
    site = WORK / 'unpacked' / f'kervo-web-{VERSION}'
    # The root of one server, and a folder of another's.
    www = WORK / 'www'
    www.mkdir()
    shutil.copytree(site, www / 'kervo')
    driver = browser()
    try:
        for folder, path in ((site, '/'), (www, '/kervo/')):
            server = serve(folder)
            try:
                check(driver, f'http://127.0.0.1:{server.server_port}{path}')
            finally:
                server.shutdown()
    finally:
        driver.quit()
        shutil.rmtree(WORK, ignore_errors=True)
    print('the site works from the root and from /kervo/')


main()
