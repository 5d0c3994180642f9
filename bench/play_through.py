"""A whole game played through vimble-drive on a simulated phone: the start, the terms, the main
menu with its fireflies, the shop with a fling and a purchase, PLAY, the countdown, questions
answered with swipes, a star lost, out of stars, a continue paid by a rewarded video, the finish,
and back to the menu. Shared by scripts/bench (every frame drawn and timed) and the scene pixel
test (a screenshot of each scene at rest).
"""
import http.server
import json
import os
import pathlib
import sys
import tempfile
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests"))
from drive_client import DriveProcess  # noqa: E402
from play_steps import centre, element  # noqa: E402


class Answers(http.server.BaseHTTPRequestHandler):
    """Answers every probe and analytics call at once, so the game sees a network."""

    def do_HEAD(self):
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        body = b"{}"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_POST = do_GET

    def log_message(self, *args):
        pass


class LoopbackNetwork:
    """A loopback server and a settings file whose hosts all point at it."""

    def __init__(self, folder, shipped_settings):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answers)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{self.server.server_address[1]}"
        with open(shipped_settings) as f:
            settings = json.load(f)
        for key in ("analytics_host", "probe_https", "probe_http", "maker_site"):
            settings[key] = base
        self.settings = os.path.join(folder, "settings.json")
        with open(self.settings, "w") as f:
            json.dump(settings, f)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Game(DriveProcess):
    """One driver process, one command at a time."""

    def __init__(self, drive, *options):
        super().__init__([drive, *options], error=RuntimeError)

    def peak_rss_mb(self):
        """The most resident memory the driver has held so far (the kernel's high-water mark)."""
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def quit(self):
        self.send(cmd="quit")
        self.proc.wait(timeout=60)
        self.proc.stdin.close()
        self.proc.stdout.close()


class PlayThrough:
    """Plays the game; `shot(name)` is called at each scene at rest."""

    def __init__(self, game, shot=lambda name: None):
        self.game = game
        self.shot = shot

    def run(self):
        g = self.game
        g.advance(300)
        self.shot("loading")
        g.advance(400)
        g.send(cmd="settle", ms=5000)  # the connectivity probe's answer
        g.advance(600)
        self.shot("terms")
        g.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms")
        g.advance(800)
        self.shot("consent")
        g.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso")
        g.advance(3000)  # the menu comes in; the fireflies drift
        self.shot("main-menu")
        self.shop()
        self.challenge()

    def shop(self):
        g = self.game
        g.send(cmd="billing_init", status=1)
        g.tap("BLOCK_HC_SC/BTN_iap")
        g.advance(1500)
        self.shot("shop")
        x, y = centre(element(g.state(), "POPUP_IAP"))
        g.send(cmd="press", x=x, y=y + 150)
        for dy in range(0, 300, 60):
            g.send(cmd="move", x=x, y=y + 150 - dy)
            g.advance(17)
        g.send(cmd="release", x=x, y=y - 150)
        g.advance(1500)  # the fling runs out at its limit
        g.tap("POPUP_IAP/draggerY_2/btn_iap_price0")
        g.advance(100)
        g.send(cmd="payment_result", status=1,
               purchase={"product": "id_iap_hc_value1", "token": "t1", "type": "consumable"})
        g.advance(1500)
        self.shot("confirmation")
        g.tap("popup_purchased_iap/UI_box/Btn_purchased_Close")
        g.advance(1500)

    def swipe(self, state, answer):
        """One swipe through the boxes in the order of the answer's characters, or a wrong one."""
        g = self.game
        record = state["record"]
        boxes = record["GLB_ARRAY_SUFFLED_ANSWER"]
        chars = record["GLB_GOOD_ANSWER_STR"] if answer else None
        order, free = [], list(range(4))
        if chars:
            for ch in chars:
                index = next(i for i in free if boxes[i] == ch)
                free.remove(index)
                order.append(index)
        else:
            order = [0]
        path = [centre(element(state, f"THUMB_woodbox_big_{i}")) for i in order]
        x, y = path[0]
        g.send(cmd="press", x=x, y=y)
        g.advance(17)
        for nx, ny in path[1:]:
            for k in range(1, 7):  # the finger's trail, a few moves between boxes
                g.send(cmd="move", x=x + (nx - x) * k / 6, y=y + (ny - y) * k / 6)
                g.advance(17)
            x, y = nx, ny
        return x, y

    def challenge(self):
        g = self.game
        g.tap("BTN_start_challenge")
        g.advance(1000)
        self.shot("countdown")
        g.advance(2000)
        self.shot("question")
        for n in range(3):
            x, y = self.swipe(g.state(), answer=True)
            if n == 0:
                self.shot("swipe")
            g.send(cmd="release", x=x, y=y)
            g.advance(1000)
        self.shot("good-answers")
        for lost in range(3):
            x, y = self.swipe(g.state(), answer=False)
            g.send(cmd="release", x=x, y=y)
            g.advance(1200)
            if lost == 0:
                self.shot("star-lost")
        g.advance(800)
        self.shot("out-of-stars")
        g.send(cmd="ad_available", available=True)
        g.tap("POPUP_OUT_OF_STARS/UI_box/btn_continue")
        g.advance(200)
        g.send(cmd="ad_event", event="rewarded")
        g.advance(1500)
        self.shot("continued")
        for _ in range(25):  # the loading overlay leaves by its own clock
            if not element(g.state(), "popup_circle_loader_screen"):
                break
            g.advance(1000)
        x, y = self.swipe(g.state(), answer=False)
        g.send(cmd="release", x=x, y=y)
        g.advance(2000)
        g.tap("POPUP_OUT_OF_STARS/UI_box/btn_quit")
        g.advance(1500)
        self.shot("finish")
        g.tap("POPUP_CHALLENGE_FINISH/UI_box/btn_quit")
        g.advance(1500)
        self.shot("back-to-menu")


def play(drive, shipped_settings, stage, options=(), shot=None):
    """Runs the whole game in a fresh data folder; `shot(game, name)` at each scene at rest."""
    with tempfile.TemporaryDirectory() as folder:
        network = LoopbackNetwork(folder, shipped_settings)
        game = Game(drive, "--platform", "AND", "--stage", stage, "--seed", "11", "--data-dir",
                    os.path.join(folder, "data"), "--settings", network.settings, *options)
        try:
            PlayThrough(game, (lambda name: shot(game, name)) if shot else (lambda name: None)).run()
        finally:
            game.quit()
            network.close()
