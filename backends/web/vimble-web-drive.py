#!/usr/bin/env python3
"""vimble-web-drive: vimble-drive's JSON-lines protocol, with the same options and commands, played by
the driver page in headless Chromium.

It serves the driver page on loopback with the cross-origin isolation its threads need, starts
Chromium on it through the DevTools protocol over a pipe, and hands each line of standard input to
the page, printing the page's answer. The save folder (--data-dir) holds the browser's profile in
`browser/`: the game's files live on the page's IndexedDB, synced before a line that saved is
answered, and are mirrored as ordinary files in the folder (stores.sqlite for the sqlite3 tool)
once synced. A folder without a profile yet starts from the files it holds. Screenshots are the
page's canvas read back as PNG. The browser dies with this program, even by SIGKILL.
"""
import base64
import ctypes
import fcntl
import functools
import http.client
import http.server
import json
import os
import secrets
import shutil
import signal
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE_DIR = os.path.join(HERE, "drive-page")
CHROMIUM = os.environ.get("VIMBLE_CHROMIUM", "/usr/lib/chromium/chromium")
PROFILE = "browser"
LOCK = "vimble.lock"  # the file the desktop's driver locks too
ORIGIN = "vimble-drive.localhost"  # one origin whatever the port, so the profile keeps its IndexedDB
FAILED = 1
NETWORK = "/vimble-network?"  # the page's requests, forwarded by the harness
# Only the page may have its requests made: it carries this run's secret in a cookie, so no other
# program on the machine can use the loopback port as a way out.
NETWORK_COOKIE = "vimble-network"
NETWORK_FAILURE = "X-Vimble-Network-Failure"  # the answer to a request that got none
NETWORK_SECRET = secrets.token_hex(16)
FORWARD_TIMEOUT_S = 60  # the page's own time-outs end its requests sooner
MAX_FORWARDED_BYTES = 2 << 20  # beyond the game's cap, which the page applies
PAGE_LOAD_TIMEOUT_S = 60


def fail(message, code=FAILED):
    sys.stderr.write("vimble-drive: " + message + "\n")
    sys.stderr.flush()
    return code


def option(args, name):
    """The value of an option, the last one given as the driver reads it; None when absent."""
    values = [args[i + 1] for i, arg in enumerate(args[:-1]) if arg == name]
    return values[-1] if values else None


class PageServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def serve(folder):
    """A folder served on a loopback port of its own, cross-origin isolated, until shut down."""
    server = PageServer(("127.0.0.1", 0), functools.partial(PageFiles, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class PageFiles(http.server.SimpleHTTPRequestHandler):
    """The driver page's files, cross-origin isolated (shared memory for the game's threads), and
    the game's requests made for it: a page may read only sites that consent (CORS), and the
    scripts' loopback servers, as the game's own, do not. vimble-drive makes them itself, so
    this stands in for its network."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def do_GET(self):
        if self.path.startswith(NETWORK):
            return self.forward("GET")
        return super().do_GET()

    def do_HEAD(self):
        if self.path.startswith(NETWORK):
            return self.forward("HEAD")
        return super().do_HEAD()

    def forward(self, method):
        if f"{NETWORK_COOKIE}={NETWORK_SECRET}" not in self.headers.get("Cookie", "").replace(" ", "").split(";"):
            self.send_error(403)
            return
        url = urllib.parse.unquote(self.path[len(NETWORK):])
        parts = urllib.parse.urlsplit(url)
        try:
            kind = http.client.HTTPSConnection if parts.scheme == "https" else http.client.HTTPConnection
            connection = kind(parts.hostname, parts.port, timeout=FORWARD_TIMEOUT_S)
            target = parts.path or "/"
            connection.request(method, target + ("?" + parts.query if parts.query else ""),
                               headers={"User-Agent": "Vimble"})
            answer = connection.getresponse()
            body = answer.read(MAX_FORWARDED_BYTES)
            connection.close()
        except (OSError, http.client.HTTPException, ValueError):
            # The page's request fails as the game's would. Said in a header, not by closing the
            # connection: the browser would make the request again, and again, until its time-out.
            self.send_response(502)
            self.send_header(NETWORK_FAILURE, "1")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(answer.status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if method != "HEAD":
            self.wfile.write(body)

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def die_with_parent():
    # Linux sends the browser SIGKILL when this program ends however it ends; the browser's own
    # processes follow it.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


class Browser:
    """Headless Chromium spoken to by the DevTools protocol over its pipe (fds 3 and 4)."""

    def __init__(self, profile, port):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def child_setup():
            die_with_parent()
            # The pipe's ends become the child's 3 and 4, whatever numbers they have here.
            ends = [fcntl.fcntl(fd, fcntl.F_DUPFD, 10) for fd in (to_browser_r, from_browser_w)]
            for number, fd in zip((3, 4), ends):
                os.dup2(fd, number)

        log = open(os.path.join(profile, "chromium.log"), "ab")
        self.proc = subprocess.Popen(
            [CHROMIUM, "--headless", "--remote-debugging-pipe", "--user-data-dir=" + profile, "--no-sandbox",
             "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-dev-shm-usage",
             "--disable-extensions", "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "--mute-audio",
             "--disable-features=Translate,MediaRouter,OptimizationHints",
             f"--host-resolver-rules=MAP {ORIGIN} 127.0.0.1:{port}", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=child_setup, pass_fds=(3, 4))
        log.close()
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def command(self, method, session=True, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read()
            if reply.get("method") in ("Inspector.targetCrashed", "Target.detachedFromTarget"):
                raise RuntimeError("the browser's page crashed")
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply["result"]

    def read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def open_page(self, url):
        """Attaches to the browser's tab and starts loading url in it."""
        target = None
        while target is None:
            targets = self.command("Target.getTargets")["targetInfos"]
            target = next((t for t in targets if t["type"] == "page"), None)
        self.session = self.command("Target.attachToTarget", targetId=target["targetId"], flatten=True)["sessionId"]
        self.command("Page.enable")
        self.command("Network.setCookie", name=NETWORK_COOKIE, value=NETWORK_SECRET, url=url, httpOnly=True)
        self.command("Page.navigate", url=url)

    def wait_for(self, ready, what):
        """Waits until the page's expression `ready` holds; a page that cannot isolate itself
        (its threads need it) or takes too long fails, naming `what`."""
        problem = self.evaluate(
            "new Promise(r => { const until = Date.now() + %d; const go = () => (%s) ? r('') : "
            "!self.crossOriginIsolated ? r('it is not cross-origin isolated') : Date.now() > until ? "
            "r('it did not load') : setTimeout(go, 2); go(); })" % (PAGE_LOAD_TIMEOUT_S * 1000, ready))
        if problem:
            raise RuntimeError(f"{what}: {problem}")

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise RuntimeError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def call(self, function, *args):
        return self.evaluate(f"vimbleDrive.{function}({', '.join(json.dumps(a) for a in args)})")

    def close(self):
        # A closed browser lets go of its profile, so the folder can be copied or used again at once.
        try:
            self.command("Browser.close", session=False)
        except (RuntimeError, OSError):
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def write_whole(path, data):
    """Replaces the file by a whole new one: a reader never sees half of it."""
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".vimble-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


class Mirror:
    """The page's data folder as ordinary files in the save folder (beside the browser's profile)."""

    def __init__(self, folder):
        self.folder = folder

    def host_files(self):
        """The save folder's own files, by relative path (not the profile, not the lock)."""
        out = []
        for top, dirs, files in os.walk(self.folder):
            rel = os.path.relpath(top, self.folder)
            if rel == ".":
                dirs[:] = [d for d in dirs if d != PROFILE]
            out += [os.path.normpath(os.path.join(rel, f)) for f in files
                    if not (rel == "." and f == LOCK) and not f.startswith(".vimble-")]
        return out

    def apply(self, files, whole=False):
        for rel, data in files.items():
            path = os.path.join(self.folder, rel)
            if data is None:
                if os.path.exists(path):
                    os.unlink(path)
            else:
                write_whole(path, base64.b64decode(data))
        if whole:  # the page's folder is all there is
            for rel in self.host_files():
                if rel not in files:
                    os.unlink(os.path.join(self.folder, rel))


def write_outputs(outputs):
    for path, data in outputs.items():
        write_whole(path, base64.b64decode(data))


def screenshot_answer(answer, png):
    """The page's screenshot answer, once the canvas's PNG is at the path the command named."""
    parsed = json.loads(answer)
    if not parsed.get("ok") or png is None:
        return answer
    path = parsed["path"]
    try:
        with open(path, "wb") as f:
            f.write(base64.b64decode(png))
    except OSError as e:
        return json.dumps({"ok": False, "error": f"screenshot: cannot write {path}: {e.strerror}"},
                          separators=(",", ":"))
    return answer


def take_folder(folder):
    """The save folder's lock, held as long as this program runs, or None when another game holds
    it. A browser still on the profile is then a killed harness's, and goes."""
    lock = open(os.path.join(folder, LOCK), "a")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        lock.close()
        return None
    profile = os.path.join(folder, PROFILE)
    singleton = os.path.join(profile, "SingletonLock")
    if os.path.islink(singleton):
        pid = int(os.readlink(singleton).rsplit("-", 1)[-1])
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if ("--user-data-dir=" + profile).encode() not in f.read().split(b"\0"):
                    return lock  # the number is another process's now: the browser has gone
            os.kill(pid, signal.SIGKILL)
            while open(f"/proc/{pid}/stat").read().split()[2] != "Z":
                time.sleep(0.01)
        except (ProcessLookupError, FileNotFoundError, PermissionError):
            pass
    return lock


def read_inputs(paths):
    inputs = {}
    for path in paths:
        if path and os.path.isfile(path):
            with open(path, "rb") as f:
                inputs[os.path.abspath(path)] = base64.b64encode(f.read()).decode()
    return inputs


def main(args):
    folder = option(args, "--data-dir")
    made = folder is None
    if made:
        folder = tempfile.mkdtemp(prefix="vimble-drive-")
        args = args + ["--data-dir", folder]
    try:
        return run(args, folder)
    finally:
        if made:
            shutil.rmtree(folder, ignore_errors=True)


def run(args, folder):
    try:
        os.makedirs(folder, exist_ok=True)
    except OSError as e:
        return fail(f"data folder: {e}", 2)
    lock = take_folder(folder)
    if lock is None:
        return fail("the game is already running on the save folder " + folder)

    # The page's files are at the host's paths and it works in the same folder, so the game names
    # them as vimble-drive does.
    page_folder = os.path.abspath(folder)
    inputs = read_inputs([option(args, "--settings"), option(args, "--store-ledger")])
    outputs = [os.path.abspath(p) for p in (option(args, "--frame-trace"), option(args, "--store-ledger")) if p]
    mirror = Mirror(folder)
    profile = os.path.join(folder, PROFILE)
    if not os.path.isdir(profile):  # a first start on the folder brings the files it holds
        for rel in mirror.host_files():
            with open(os.path.join(folder, rel), "rb") as f:
                inputs[os.path.join(page_folder, rel)] = base64.b64encode(f.read()).decode()
    os.makedirs(profile, exist_ok=True)

    server = serve(PAGE_DIR)
    try:
        browser = Browser(profile, server.server_address[1])
    except OSError as e:
        server.shutdown()
        return fail(f"cannot start the browser {CHROMIUM}: {e.strerror} (scripts/setup --web installs it)")
    try:
        browser.open_page(f"http://{ORIGIN}/drive.html")
        browser.wait_for("typeof vimbleDrive != 'undefined'", "the driver page")
        started = browser.call("start", args, os.getcwd(), page_folder, inputs, outputs)
        mirror.apply(started["files"], whole=True)
        write_outputs(started["outputs"])
        sys.stdout.write(started["out"])
        sys.stdout.flush()
        if not started["started"]:
            sys.stderr.write(started["err"])
            return started["code"]
        for raw in sys.stdin.buffer:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if not line.strip(" \t\r"):
                continue
            out = browser.call("line", line, outputs)
            mirror.apply(out["files"])
            write_outputs(out["outputs"])
            answer = screenshot_answer(out["answer"], out.get("png"))
            sys.stdout.write(answer + "\n")
            sys.stdout.flush()
            if out.get("quit"):
                return 0
        end = browser.call("end", outputs)
        mirror.apply(end["files"])
        write_outputs(end["outputs"])
        return 0
    except RuntimeError as e:
        return fail(f"the game cannot run in the browser: {e}")
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    # Ended as vimble-drive ends on SIGTERM, with nothing saved, but the browser closed and the
    # folder this program made removed.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    sys.exit(main(sys.argv[1:]))
