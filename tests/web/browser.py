"""Headless Chromium on the browser build's site, spoken to through chromedriver's WebDriver HTTP
protocol and, through it, Chromium's DevTools commands: the page's size and pixel ratio, real
touches and keys through Chromium's input, the page's script, and pictures of what it shows.
Python's standard library only."""
import base64
import importlib.machinery
import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent


class BrowserError(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Site:
    """The site served on loopback by scripts/web-serve's own server, in a thread."""

    def __init__(self, site):
        loader = importlib.machinery.SourceFileLoader("web_serve", str(ROOT / "scripts" / "web-serve"))
        web_serve = loader.load_module()
        self.folder = str(site)
        self.server = web_serve.serve(site, verbose=False)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless Chromium window, its viewport width x height CSS pixels at `ratio` device
    pixels each; `phone` makes it a touch screen with a phone's viewport rules."""

    def __init__(self, width, height, ratio=1, phone=False):
        for program in ("chromium", "chromedriver"):
            if not shutil.which(program):
                raise BrowserError(f"{program} is missing (scripts/setup --web installs it)")
        self.profile = tempfile.mkdtemp(prefix="vimble-chromium-")
        self.port = free_port()
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.monotonic() + 20
        while True:
            try:
                self._call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    raise BrowserError("chromedriver did not start")
                time.sleep(0.05)
        args = ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                f"--window-size={width},{height}", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "--autoplay-policy=user-gesture-required", "--no-first-run", "--mute-audio"]
        caps = {"capabilities": {"alwaysMatch": {"browserName": "chrome", "goog:chromeOptions": {
            "binary": "/usr/bin/chromium", "args": args}, "goog:loggingPrefs": {"browser": "ALL"}}}}
        self.session = self._call("POST", "/session", caps)["sessionId"]
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": phone})
        if phone:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as answer:
                return json.loads(answer.read())["value"]
        except urllib.error.HTTPError as e:
            raise BrowserError(f"{method} {path}: {e.read().decode(errors='replace')[:2000]}") from None

    def _session(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def cdp(self, command, params=None):
        """One DevTools command on the page."""
        return self._session("POST", "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def js(self, script, *args):
        """The value of a function body run in the page."""
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def js_async(self, script, *args):
        """The value a function body passes to its last argument, a callback."""
        return self._session("POST", "/execute/async", {"script": script, "args": list(args)})

    def wait_until(self, what, probe, seconds=30):
        """Calls probe until its value is true, for at most `seconds`; returns the value."""
        deadline = time.monotonic() + seconds
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"waited {seconds} s for {what}; the page says: {self.page_log()}")
            time.sleep(0.05)

    def wait_for(self, what, script, seconds=30):
        """Waits until the script's value is true; returns it."""
        return self.wait_until(what, lambda: self.js(script), seconds)

    def page_log(self):
        """The page's console lines since the last call."""
        try:
            return [entry["message"] for entry in self._session("POST", "/se/log", {"type": "browser"})]
        except BrowserError:
            return []

    def screenshot(self, path):
        """What the page shows, in device pixels, as a PNG file."""
        shot = self.cdp("Page.captureScreenshot", {"format": "png"})
        pathlib.Path(path).write_bytes(base64.b64decode(shot["data"]))

    def touch(self, kind, points):
        """A touch event through Chromium's input: kind touchStart, touchMove or touchEnd; points
        are (x, y, id) in CSS pixels."""
        self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points]})

    def click(self, x, y):
        """A left click through Chromium's input, at CSS pixels."""
        # A mouse moves to where it clicks: SDL places a button's press where the mouse last moved.
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
            time.sleep(0.05)  # a player's click lasts a few frames

    def key(self, key, code, key_code, alt=False):
        """A key pressed and let go through Chromium's input, with Alt held down around it."""
        alt_key = {"key": "Alt", "code": "AltLeft", "windowsVirtualKeyCode": 18, "nativeVirtualKeyCode": 18}
        if alt:
            self.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "modifiers": 1, **alt_key})
        for kind in ("rawKeyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code, "modifiers": 1 if alt else 0,
                                                "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code})
        if alt:
            self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", **alt_key})

    def close(self):
        try:
            self._session("DELETE", "")
        except (BrowserError, OSError):
            pass
        self.driver.terminate()
        try:
            self.driver.wait(10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
