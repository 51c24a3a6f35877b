"""A small WebDriver client for Firefox over Marionette, the protocol Firefox itself speaks (Debian
packages no geckodriver): length-prefixed JSON over TCP, each command [0, id, name, parameters]
answered by [1, id, error, result]. It offers the part of selenium's WebDriver that the page's
tests and figures use, so that they run unchanged in Firefox.
"""
import base64
import json
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

ELEMENT = 'element-6066-11e4-a52e-4f735466cecf'


class MarionetteError(Exception):
    pass


class Element:
    def __init__(self, client, ref):
        self.client = client
        self.ref = ref

    def click(self):
        self.client.command('WebDriver:ElementClick', {'id': self.ref})

    def send_keys(self, text):
        self.client.command('WebDriver:ElementSendKeys', {'id': self.ref, 'text': text})


class SwitchTo:
    def __init__(self, client):
        self.client = client

    def new_window(self, kind='tab'):
        handle = self.client.command('WebDriver:NewWindow', {'type': kind})['handle']
        self.window(handle)

    def window(self, handle):
        self.client.command('WebDriver:SwitchToWindow', {'handle': handle, 'focus': True})


class Firefox:
    """Firefox ESR, headless, on a profile of its own made from prefs, driven over Marionette."""

    def __init__(self, prefs, binary='/usr/bin/firefox-esr', timeout=60.0):
        self.profile = pathlib.Path(tempfile.mkdtemp(prefix='kervo-firefox.'))
        # Port 0: Firefox takes a free port and writes it in the profile.
        prefs = {'marionette.port': 0, **prefs}
        (self.profile / 'user.js').write_text(''.join(
            f'user_pref({json.dumps(k)}, {json.dumps(v)});\n' for k, v in prefs.items()))
        self.process = subprocess.Popen(
            [binary, '--marionette', '--headless', '--no-remote', '--profile', str(self.profile),
             'about:blank'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.socket = self._connect(timeout)
        self.ids = 0
        self.engine = 'firefox'
        self.root_pid = self.process.pid
        self.switch_to = SwitchTo(self)
        self.command('WebDriver:NewSession')

    def _connect(self, timeout):
        port_file = self.profile / 'MarionetteActivePort'
        end = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise MarionetteError(f'firefox ended with {self.process.returncode}')
            try:
                s = socket.create_connection(('127.0.0.1', int(port_file.read_text())))
                break
            except (OSError, ValueError):
                if time.monotonic() > end:
                    raise MarionetteError('firefox opened no Marionette port') from None
                time.sleep(0.1)
        self.reader = s.makefile('rb')
        self._receive()  # the greeting: {"applicationType": "gecko", "marionetteProtocol": 3}
        return s

    def _receive(self):
        length = b''
        while not length.endswith(b':'):
            c = self.reader.read(1)
            if not c:
                raise MarionetteError('firefox closed the connection')
            length += c
        return json.loads(self.reader.read(int(length[:-1])))

    def command(self, name, parameters=None):
        self.ids += 1
        data = json.dumps([0, self.ids, name, parameters or {}]).encode()
        self.socket.sendall(str(len(data)).encode() + b':' + data)
        while True:
            kind, answer_id, error, result = self._receive()
            if kind == 1 and answer_id == self.ids:
                break
        if error:
            raise MarionetteError(f'{name}: {error.get("error")}: {error.get("message")}')
        # Marionette wraps a plain result as {"value": ...}.
        if isinstance(result, dict) and list(result) == ['value']:
            return result['value']
        return result

    # ---- What the tests use of selenium's WebDriver.

    def get(self, url):
        self.command('WebDriver:Navigate', {'url': url})

    def execute_script(self, script, *args):
        return self.command('WebDriver:ExecuteScript', {'script': script, 'args': list(args)})

    def execute_async_script(self, script, *args):
        return self.command('WebDriver:ExecuteAsyncScript',
                            {'script': script, 'args': list(args)})

    def set_script_timeout(self, seconds):
        self.command('WebDriver:SetTimeouts', {'script': int(seconds * 1000)})

    def find_element(self, by, value):
        return Element(self, self.command('WebDriver:FindElement',
                                          {'using': by, 'value': value})[ELEMENT])

    def perform_actions(self, sources):
        self.command('WebDriver:PerformActions', {'actions': sources})

    def get_screenshot_as_base64(self):
        return self.command('WebDriver:TakeScreenshot', {'full': False})

    def get_screenshot_as_png(self):
        return base64.b64decode(self.get_screenshot_as_base64())

    def save_screenshot(self, path):
        pathlib.Path(path).write_bytes(self.get_screenshot_as_png())

    def set_window_size(self, width, height):
        self.command('WebDriver:SetWindowRect', {'width': width, 'height': height})

    @property
    def current_window_handle(self):
        return self.command('WebDriver:GetWindowHandle')

    def close(self):
        self.command('WebDriver:CloseWindow')

    def quit(self):
        try:
            self.command('WebDriver:DeleteSession')
            self.command('Marionette:Quit', {'flags': ['eForceQuit']})
        except (MarionetteError, OSError):
            pass
        finally:
            self.socket.close()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
