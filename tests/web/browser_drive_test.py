#!/usr/bin/env python3
"""What vimble-web-drive promises beyond the driver's protocol: a killed harness takes its browser
with it; the saves are in the folder's browser profile, found again when the folder is copied
elsewhere, and mirrored as files the sqlite3 tool reads; a folder the desktop's driver saved in is
taken up on its first start in the browser; a screenshot that cannot be written is an error
answer and the game plays on; the game's requests reach their servers through it.

Usage: browser_drive_test.py BUILD/web/vimble-web-drive BUILD/ci/vimble-drive
"""
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from drive_client import DriveProcess  # noqa: E402

WEB = NATIVE = None
TERMS = "popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms"
CONSENT = "popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso"
GONE_WITHIN_S = 10


def game(drive, folder):
    return DriveProcess([drive, "--stage", "360x780", "--offline", "--data-dir", folder])


def quit(g):
    g.send(cmd="quit")
    g.proc.wait(timeout=30)
    g.proc.stdin.close()
    g.proc.stdout.close()


def past_the_first_run(drive, folder):
    """A player who accepted the terms and the consent: what a later start must find."""
    g = game(drive, folder)
    g.advance(700)
    g.tap(TERMS)
    g.tap(CONSENT)
    g.advance(1500)
    quit(g)


def on_main_menu(drive, folder):
    g = game(drive, folder)
    g.advance(700)
    names = [e["name"] for e in g.state()["elements"]]
    quit(g)
    return "BTN_start_challenge" in names and "popup_terms_services_ftux" not in names


def browsers_on(profile):
    """The processes started with this browser profile."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if f"--user-data-dir={profile}".encode() in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            pass
    return found


class BrowserDriver(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vimble-browser-drive-")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_a_killed_driver_takes_its_browser_along_and_the_saves_stay(self):
        folder = os.path.join(self.work, "data")
        past_the_first_run(WEB, folder)
        g = game(WEB, folder)
        g.advance(100)
        profile = os.path.join(folder, "browser")
        self.assertTrue(browsers_on(profile), "the browser runs on the folder's profile")
        g.proc.send_signal(signal.SIGKILL)
        g.proc.wait(timeout=10)
        g.proc.stdin.close()
        g.proc.stdout.close()
        until = time.monotonic() + GONE_WITHIN_S
        while browsers_on(profile) and time.monotonic() < until:
            time.sleep(0.05)
        self.assertEqual(browsers_on(profile), [])
        self.assertTrue(on_main_menu(WEB, folder))

    def test_a_copied_folder_keeps_its_saves_and_its_files_read_with_sqlite3(self):
        first = os.path.join(self.work, "first")
        past_the_first_run(WEB, first)
        copy = os.path.join(self.work, "elsewhere", "copy")
        shutil.copytree(first, copy)
        shutil.rmtree(first)
        self.assertTrue(on_main_menu(WEB, copy))
        if shutil.which("sqlite3"):
            tool = subprocess.run(["sqlite3", "-readonly", os.path.join(copy, "stores.sqlite"),
                                   "PRAGMA integrity_check"], capture_output=True, text=True, timeout=10)
            self.assertEqual(tool.stdout.split(), ["ok"])

    def test_a_folder_the_desktop_driver_saved_in_is_taken_up(self):
        folder = os.path.join(self.work, "desktop")
        past_the_first_run(NATIVE, folder)
        self.assertTrue(on_main_menu(WEB, folder))

    def test_the_games_requests_reach_their_server_through_the_driver(self):
        asked = []

        class Probe(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                asked.append(self.path)
                self.send_response(204)
                self.end_headers()

            do_HEAD = do_GET

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Probe)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            with open(os.path.join(HERE, "..", "..", "art", "settings.json")) as f:
                settings = json.load(f)
            here = f"http://127.0.0.1:{server.server_address[1]}"
            settings.update(probe_http=here + "/probe", probe_https=here + "/probe", analytics_host=here)
            path = os.path.join(self.work, "settings.json")
            with open(path, "w") as f:
                json.dump(settings, f)
            g = DriveProcess([WEB, "--stage", "360x780", "--settings", path,
                              "--data-dir", os.path.join(self.work, "data")])
            g.send(cmd="network_change")
            g.send(cmd="settle", ms=3000)
            quit(g)
        finally:
            server.shutdown()
        self.assertTrue(asked, "no request of the game reached its server")

    def test_a_screenshot_that_cannot_be_written_is_an_error_and_the_game_plays_on(self):
        g = game(WEB, os.path.join(self.work, "data"))
        missing = os.path.join(self.work, "no", "such", "folder", "shot.png")
        g.proc.stdin.write(json.dumps({"cmd": "screenshot", "path": missing}) + "\n")
        g.proc.stdin.flush()
        answer = json.loads(g.proc.stdout.readline())
        self.assertFalse(answer["ok"])
        self.assertIn(missing, answer["error"])
        self.assertTrue(g.advance(100)["ok"])
        shot = os.path.join(self.work, "shot.png")
        g.send(cmd="screenshot", path=shot)
        with open(shot, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        quit(g)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    WEB, NATIVE = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
