"""The three browser engines the page is tested in, each from Debian's own packages, started alike:
Chromium through chromium-driver, Firefox ESR over its own Marionette (marionette.py), WebKitGTK's
MiniBrowser through WebKitWebDriver on an Xvfb of its own. Each gives the part of selenium's
WebDriver the tests use, with perform_actions, and mouse() drives the mouse by each engine's real
input.
"""
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.remote.command import Command
from selenium.webdriver.webkitgtk.service import Service as WebKitService

import marionette

ENGINES = ['chromium', 'firefox', 'webkit']
MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'


class Selenium:
    """A selenium driver, with the browser's own leftovers removed when it quits."""

    def __init__(self, engine, driver, root_pid, cleanup=(), display=None):
        self.engine = engine
        self._driver = driver
        # The process the browser's processes descend from, for what they spend.
        self.root_pid = root_pid
        self._cleanup = list(cleanup)
        # The X display of a browser on an X server of the test's own, for real X input.
        self.display = display

    def __getattr__(self, name):
        return getattr(self._driver, name)

    def perform_actions(self, sources):
        self._driver.execute(Command.W3C_ACTIONS, {'actions': sources})

    def quit(self):
        try:
            self._driver.quit()
        finally:
            for undo in self._cleanup:
                undo()


# In the page: its time origin, how many downloads it has yet to begin, and those it has begun.
DOWNLOADS_BEGUN = '''
    return window.kervoPage ? [performance.timeOrigin, kervoPage.downloadsWaiting(),
                               kervoPage.downloads] : [performance.timeOrigin, 0, []];'''
# In the page: the window's place and size and the page's, in CSS pixels.
SIZES = 'return [screenX, screenY, outerWidth, outerHeight, innerWidth, innerHeight];'
# In the page: done at its next frame, whose rendering runs the resize handlers first.
NEXT_FRAME = 'requestAnimationFrame(() => arguments[arguments.length - 1]());'


class WebKit(Selenium):
    """MiniBrowser's window on an X server of its own. For each download MiniBrowser adds a row
    to a bar above its toolbar, which takes that much of the page's height until it is closed:
    the canvas moves, a window meant for 2x shows 1x, and a point low in the page lands on the
    bar. So before the page is used every download it has begun must be on disk and the bar
    closed again; and a new size is the page's once the page has taken it."""

    def __init__(self, driver, root_pid, cleanup, display, downloads):
        super().__init__('webkit', driver, root_pid, cleanup, display)
        self.downloads = pathlib.Path(downloads)
        # The height of the toolbar above the page (the window has no frame), taken with no bar.
        self.toolbar = None
        # The page, by its time origin, and how many of its downloads were seen on disk.
        self._seen = (None, 0)
        # The rows of the bar: downloads begun since it was last closed.
        self._rows = 0

    def until(self, what, done, timeout=10):
        end = time.monotonic() + timeout
        while not done():
            if time.monotonic() > end:
                raise TimeoutError("WebKit's window: timed out waiting for " + what)
            time.sleep(0.01)

    def page_fits(self):
        _, _, ow, oh, iw, ih = self._driver.execute_script(SIZES)
        return [iw, ih] == [ow, oh - self.toolbar]

    def set_window_size(self, width, height):
        self.steady()
        self._driver.set_window_size(width, height)
        # The window takes its size from the X server after the driver has answered, and the page
        # after that; a window that cannot be as small keeps its least size.
        end = time.monotonic() + 2
        while time.monotonic() < end and self._driver.execute_script(SIZES)[2:] != [
                width, height, width, height - self.toolbar]:
            time.sleep(0.01)
        self.steady()
        self._driver.execute_async_script(NEXT_FRAME)

    def steady(self):
        """Waits for the page's downloads to be on disk, then closes the bar they opened."""
        self.until('the page to begin its downloads',
                   lambda: self._driver.execute_script(DOWNLOADS_BEGUN)[1] == 0)
        origin, _, begun = self._driver.execute_script(DOWNLOADS_BEGUN)
        seen = self._seen[1] if self._seen[0] == origin else 0
        # MiniBrowser adds a download's row to the bar as the download starts, before it writes
        # the file; the file's time is the kernel's coarse clock, a few ms behind the page's.
        for name, ms in begun[seen:]:
            path = self.downloads / name
            self.until(f'{name} on disk',
                       lambda: path.exists() and path.stat().st_mtime_ns / 1e6 > ms - 50)
        self._seen = (origin, len(begun))
        self._rows += len(begun) - seen
        # The bar is there: it goes only by its Close button. (Only the page's size tells where it
        # ends, so a second tab's bar of tabs would be taken for part of it.)
        if self._rows:
            self.until('the bar of downloads to take its room', lambda: not self.page_fits())
            self.until('the bar of downloads to close', self.close_bar, timeout=20)
            self._rows = 0
            self._driver.execute_async_script(NEXT_FRAME)

    def close_bar(self):
        """Presses the bar's Close button; whether the page then has its whole height again."""
        # The button is at the right, halfway down the bar, which is above the toolbar. A press
        # once left the bar open, its height no longer the one the press went by: the press
        # waits for the page's height to hold from one frame to the next, and is made again
        # where the bar then is until it closes.
        ih = None
        while ih != self._driver.execute_script(SIZES)[5]:
            ih = self._driver.execute_script(SIZES)[5]
            self._driver.execute_async_script(NEXT_FRAME)
        sx, sy, ow, oh, _, ih = self._driver.execute_script(SIZES)
        x_tool(self, ['mousemove', str(sx + ow - 48), str(sy + (oh - ih - self.toolbar) // 2),
                      'click', '1'])
        end = time.monotonic() + 1
        while time.monotonic() < end:
            if self.page_fits():
                return True
            time.sleep(0.01)
        return False


def chromium(downloads, block_site_data, proxy, scale):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for a in ['--headless=new', '--no-sandbox', '--window-size=1280,1000', '--disable-gpu',
              '--autoplay-policy=no-user-gesture-required']:
        options.add_argument(a)
    if scale != 1:
        options.add_argument(f'--force-device-scale-factor={scale}')
    if proxy:
        options.add_argument('--proxy-server=http://' + proxy)
    prefs = {'download.default_directory': str(downloads), 'download.prompt_for_download': False,
             'profile.default_content_setting_values.automatic_downloads': 1}
    if block_site_data:
        prefs['profile.default_content_setting_values.cookies'] = 2
    options.add_experimental_option('prefs', prefs)
    d = webdriver.Chrome(service=ChromeService('/usr/bin/chromedriver'), options=options)
    d.execute_cdp_cmd('Page.setDownloadBehavior',
                      {'behavior': 'allow', 'downloadPath': str(downloads)})
    return Selenium('chromium', d, d.service.process.pid)


def firefox(downloads, block_site_data, proxy, scale):
    prefs = {
        'browser.download.dir': str(downloads), 'browser.download.folderList': 2,
        'browser.download.useDownloadDir': True, 'browser.download.alwaysOpenPanel': False,
        'browser.download.always_ask_before_handling_new_types': False,
        'browser.download.start_downloads_in_tmp_dir': False,
        'media.autoplay.default': 0, 'media.autoplay.block-webaudio': False,
        'full-screen-api.warning.timeout': 0,
    }
    if scale != 1:
        prefs['layout.css.devPixelsPerPx'] = str(scale)
    if block_site_data:
        prefs['network.cookie.cookieBehavior'] = 2
    if proxy:
        host, port = proxy.split(':')
        prefs.update({'network.proxy.type': 1, 'network.proxy.http': host,
                      'network.proxy.http_port': int(port)})
    d = marionette.Firefox(prefs)
    d.set_window_size(1280, 1000)
    return d


class Xvfb:
    """An X server of the test's own, for a browser that has no headless mode."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', '2560x1600x24', '-nolisten', 'tcp'],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ':' + f.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


def webkit(downloads, block_site_data, proxy, scale):
    if scale != int(scale):
        raise ValueError('WebKitGTK on X scales by whole numbers alone (GDK_SCALE)')
    if block_site_data:
        # MiniBrowser's --cookies-policy=never refuses cookies alone: IndexedDB still opens.
        raise ValueError('WebKitGTK has no setting that refuses a site its storage')
    x = Xvfb()
    # MiniBrowser saves downloads in the user's download folder, which GLib reads from here.
    home = pathlib.Path(tempfile.mkdtemp(prefix='kervo-webkit.'))
    (home / 'config').mkdir()
    (home / 'config/user-dirs.dirs').write_text(f'XDG_DOWNLOAD_DIR="{downloads}"\n')
    env = {**os.environ, 'DISPLAY': x.display, 'HOME': str(home),
           'XDG_CONFIG_HOME': str(home / 'config'), 'XDG_DATA_HOME': str(home / 'data'),
           'XDG_CACHE_HOME': str(home / 'cache'), 'GDK_SCALE': str(int(scale))}
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument('--automation')
    options.add_argument('--autoplay-policy=allow')
    if proxy:
        options.add_argument('--proxy=http://' + proxy)
    service = WebKitService('/usr/bin/WebKitWebDriver', env=env, log_path=str(home / 'log'))
    service.start()
    try:
        d = webdriver.Remote(command_executor=service.service_url, options=options)
    except Exception:
        service.stop()
        x.stop()
        raise
    # A file for an <input type=file> is on this machine: selenium must not upload it.
    d._is_remote = False
    w = WebKit(d, service.process.pid,
               [service.stop, x.stop, lambda: shutil.rmtree(home, ignore_errors=True)],
               x.display, downloads)
    d.set_window_size(1280, 1000)
    # The page has the window's width once it has its new size; there is no bar yet.
    w.until("the first page to take the window's size",
            lambda: d.execute_script(SIZES)[2:5] == [1280, 1000, 1280])
    w.toolbar = 1000 - d.execute_script(SIZES)[5]
    return w


def start(engine, downloads, block_site_data=False, proxy=None, scale=1):
    """The engine's browser, saving downloads in the folder downloads; with block_site_data it
    refuses the site's cookies and storage; with proxy (HOST:PORT) it fetches every address
    through that server; scale is the device pixels of a CSS pixel."""
    d = {'chromium': chromium, 'firefox': firefox, 'webkit': webkit}[engine](
        downloads, block_site_data, proxy, scale)
    d.set_script_timeout(120)
    return d


def steady(d):
    """Waits until the page is as the next input or look takes it: in WebKit, with no bar of
    downloads above it and its window's size taken (WebKit.steady)."""
    if d.engine == 'webkit':
        d.steady()


def set_viewport(d, width, height):
    """The page's viewport made width x height CSS pixels: Chromium's own emulation of a device's
    screen, or the window made that much larger than its page."""
    if d.engine == 'chromium':
        d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
        return
    dw, dh = d.execute_script('return [outerWidth - innerWidth, outerHeight - innerHeight];')
    d.set_window_size(width + dw, height + dh)


def clear_viewport(d):
    if d.engine == 'chromium':
        d.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
    else:
        d.set_window_size(1280, 1000)


def mouse(d, kind, px, py, button='none', buttons=0):
    """A move ('mouseMoved'), press ('mousePressed') or release ('mouseReleased') of the button
    ('left', 'middle', 'right') at the viewport's CSS pixel (px, py), through the browser's own
    input; buttons is what is held after it (Chromium's DevTools input takes it)."""
    # Firefox and WebKit send no move to where the pointer already is, as after a reload: a move
    # goes by the pixel beside it first.
    points = [(px + 1, py), (px, py)] if kind == 'mouseMoved' else [(px, py)]
    press = {'mousePressed': 'down', 'mouseReleased': 'up'}.get(kind)
    if d.engine == 'webkit':
        # WebKit's driver sends no pointerup for the right button, and its own moves and the X
        # server's would not agree on the buttons held: all of the mouse is the X server's.
        x_mouse(d, points, press, button)
    elif press and button == 'right' and d.engine == 'chromium':
        # Chromium's driver releases the right button as a move with the middle one held:
        # Chromium's own DevTools input does it.
        d.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': kind, 'x': px, 'y': py, 'button': button, 'buttons': buttons,
            'clickCount': 1})
    else:
        steps = [{'type': 'pointerMove', 'x': a, 'y': b, 'origin': 'viewport', 'duration': 0}
                 for a, b in points]
        if press:
            steps.append({'type': 'pointer' + press.capitalize(),
                          'button': {'left': 0, 'middle': 1, 'right': 2}[button]})
        d.perform_actions([{'type': 'pointer', 'id': 'mouse',
                            'parameters': {'pointerType': 'mouse'}, 'actions': steps}])


def x_mouse(d, points, press, button):
    """The X server's pointer (xdotool) moved through the viewport's points, then pressing or
    releasing the button if press is 'down' or 'up'."""
    # The window has no frame (Xvfb runs no window manager); its toolbar is above the page. The
    # page notes the last pointer event, to know when the X server's have all come.
    sx, sy, seen = d.execute_script('''
        if (!window.kervoXSeen) {
          window.kervoXSeen = [0, '', 0, 0];
          for (const t of ['pointermove', 'pointerdown', 'pointerup'])
            addEventListener(t, (e) => { kervoXSeen = [kervoXSeen[0] + 1, t, e.clientX, e.clientY]; },
                             true);
        }
        return [screenX, screenY + outerHeight - innerHeight, kervoXSeen[0]];''')

    def x_events(args, done, what):
        x_tool(d, args)
        end = time.monotonic() + 5
        while not done(d.execute_script('return kervoXSeen;')):
            if time.monotonic() > end:
                raise TimeoutError(f'the page had no {what} from the X server')
            time.sleep(0.005)

    moves = [a for px, py in points for a in ['mousemove', str(sx + px), str(sy + py)]]
    x_events(moves, lambda got: got[2:] == list(points[-1]) and (got[0] > seen or len(points) == 1),
             f'move to {points[-1]}')
    if press:
        # A press or release while another button is held comes as a move.
        seen = d.execute_script('return kervoXSeen[0];')
        x_events(['mouse' + press, str({'left': 1, 'middle': 2, 'right': 3}[button])],
                 lambda got: got[0] > seen, 'mouse' + press)


def x_tool(d, args):
    subprocess.run(['xdotool', *args], check=True, env={**os.environ, 'DISPLAY': d.display})


def cpu_seconds(d):
    """The CPU time the browser's processes (the driver's, when it started them) have spent."""
    children = {}
    stats = {}
    for proc in pathlib.Path('/proc').iterdir():
        if proc.name.isdigit():
            try:
                fields = (proc / 'stat').read_text().rsplit(')', 1)[1].split()
            except OSError:
                continue
            pid = int(proc.name)
            children.setdefault(int(fields[1]), []).append(pid)
            # utime and stime, then the children's that were waited for.
            stats[pid] = sum(int(f) for f in fields[11:15])
    total, todo = 0, [d.root_pid]
    while todo:
        pid = todo.pop()
        total += stats.get(pid, 0)
        todo += children.get(pid, [])
    return total / os.sysconf('SC_CLK_TCK')
