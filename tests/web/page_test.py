#!/usr/bin/env python3
"""The page played in headless Chromium, as a player plays it: it starts and draws the main menu as
the desktop draws it; a challenge answered by real touches and one by real keys, through Chromium's
own input, and full screen by the desktop's keys; a reload in the middle of a game finds the saves;
a save during a copy to IndexedDB is copied again; going offline is a network change; a hidden tab
holds the game still and a second tab refuses to start; a site without isolation says why.

Usage: page_test.py SITE NATIVE/vimble-drive
"""
import functools
import json
import http.server
import os
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "window"))
import browser  # noqa: E402
from control import Picture  # noqa: E402
import play_steps  # noqa: E402
from drive_client import DriveProcess  # noqa: E402

SITE = NATIVE = None
# Pictures agree to 1 in 255 on every channel, as the desktop's do between themselves. The
# fireflies drift at random, so a few pictures of each are taken, a while apart.
MAX_CHANNEL_DIFF = 1
PICTURES, APART_MS = 3, 1500
UNMATCHED_MAX_SHARE = 0.001
TERMS = "popup_terms_services_ftux"
ACCEPT = f"{TERMS}/popup_term_service_FTUX/btn_accept_terms"
AGREE = f"{TERMS}/popup_ads_consent_FTUX/btn_agree_ads_perso"
PLAY = "BTN_start_challenge"
# The arrows enter the boxes of the cross, numbered from the top clockwise.
ARROWS = [("ArrowUp", 38), ("ArrowRight", 39), ("ArrowDown", 40), ("ArrowLeft", 37)]
SAVED = ["GLB_User_ID", "GLB_HARD_CURRENCY", "GLB_SOFT_CURRENCY", "GLB_GENERAL_LEVEL_PLAYER", "GLB_XP_AMOUNT",
         "GLB_BEST_SCORE_CHALLENGE"]


class Page(browser.Browser):
    """The game's page in a browser, its state read through the page's own description of it."""

    def start(self, options=""):
        self.open(SITE.url + ("?" + options if options else ""))
        self.wait_for("the first frame", "return Module.vimblePage && Module.vimblePage.firstFrameMs")

    def why_not(self):
        """The page's one line on why the game cannot start."""
        return self.wait_for("the page's reason", "const s = document.getElementById('status').textContent;"
                                                  "return s.startsWith('Vimble cannot start') && s")

    def state(self, path=""):
        return self.js("return Module.vimblePage.state(arguments[0])", path)

    def wait_state(self, what, test, seconds=20):
        def probe():
            state = self.state()
            return state if test(state) else None

        return self.wait_until(what, probe, seconds)

    def has(self, name):
        return any(e["name"] == name for e in self.state()["elements"])

    def centre(self, path, ratio=1):
        """The centre of an element in the page's CSS pixels."""
        e = self.state(path)
        assert e, f"no {path} on the stage"
        x, y = play_steps.centre(e)
        return x / ratio, y / ratio

    def click_on(self, path):
        self.click(*self.centre(path))

    def tap(self, path, ratio=1):
        x, y = self.centre(path, ratio)
        self.touch("touchStart", [(x, y, 1)])
        self.touch("touchEnd", [])

    def press(self, key, code):
        self.key(key, key, code)

    def synced(self):
        """Waits until every save is on IndexedDB; answers the syncs done."""
        self.wait_for("the saves synced", "return !Module.vimblePage.syncing()")
        return self.js("return Module.vimblePage.saves.synced")


def answer_boxes(state):
    """The indices of the boxes holding the answer's characters, in its order."""
    record = state["record"]
    boxes, free, order = record["GLB_ARRAY_SUFFLED_ANSWER"], list(range(4)), []
    for ch in record["GLB_GOOD_ANSWER_STR"]:
        index = next(i for i in free if boxes[i] == ch)
        free.remove(index)
        order.append(index)
    return order


def question(page):
    return page.wait_state("a question in the boxes", lambda s: s["record"]["GLB_GOOD_ANSWER_STR"] and any(
        e["name"] == "THUMB_woodbox_big_0" for e in s["elements"]) and s["record"]["GLB_ARRAY_SUFFLED_ANSWER"])


def through_the_terms(page, tap=None):
    """The first run's terms and consent, clicked (or tapped), to the main menu at rest."""
    tap = tap or page.click_on
    page.wait_state("the terms", lambda s: any(e["name"] == TERMS for e in s["elements"]))
    time.sleep(0.7)  # the popup's entrance
    tap(ACCEPT)
    time.sleep(0.7)
    tap(AGREE)
    page.wait_state("the main menu", lambda s: any(e["name"] == PLAY for e in s["elements"]))
    time.sleep(1.0)


def native_menu(folder):
    """The desktop's main menu on a first run at 360 x 780, pictured by its driver, online as the
    page is: its probes answered by the page's site."""
    with open(os.path.join(HERE, "..", "..", "art", "settings.json")) as f:
        settings = json.load(f)
    settings.update(probe_https=SITE.url, probe_http=SITE.url)
    settings_file = os.path.join(folder, "settings.json")
    with open(settings_file, "w") as f:
        json.dump(settings, f)
    game = DriveProcess([NATIVE, "--stage", "360x780", "--settings", settings_file, "--data-dir", folder])
    game.send(cmd="settle", ms=3000)
    game.send(cmd="advance", ms=700)
    game.send(cmd="tap", path=ACCEPT)
    game.send(cmd="advance", ms=700)
    game.send(cmd="tap", path=AGREE)
    game.send(cmd="advance", ms=1000)
    paths = []
    for n in range(PICTURES):
        paths.append(os.path.join(folder, f"native-{n}.png"))
        game.send(cmd="screenshot", path=paths[-1])
        game.send(cmd="advance", ms=APART_MS)
    game.send(cmd="quit")
    game.proc.stdin.close()
    game.proc.stdout.close()
    game.proc.wait()
    return [Picture.from_png(p) for p in paths]


def unmatched_pixels(pictures, others):
    """The pixels at which no picture of one set agrees with any of the other: a firefly shows at
    a pixel in one picture of a few at most, what stands still in all of them."""
    unmatched = 0
    for y in range(pictures[0].height):
        rows = [(a.rows[y], b.rows[y]) for a in pictures for b in others]
        for x in range(pictures[0].width):
            if not any(max(abs(p - q) for p, q in zip(a[x], b[x])) <= MAX_CHANNEL_DIFF for a, b in rows):
                unmatched += 1
    return unmatched


class ThePage(unittest.TestCase):
    def test_the_page_draws_the_main_menu_as_the_desktop_does(self):
        with Page(360, 780) as page, tempfile.TemporaryDirectory() as folder:
            page.start()
            through_the_terms(page)
            self.assertTrue(page.has(PLAY))
            state = page.state()
            self.assertEqual(state["stage"], {"width": 360, "height": 780})
            pictures = []
            for n in range(PICTURES):
                pictures.append(os.path.join(folder, f"page-{n}.png"))
                page.screenshot(pictures[-1])
                time.sleep(APART_MS / 1000)
            pictures = [Picture.from_png(p) for p in pictures]
            natives = native_menu(folder)
            self.assertEqual((pictures[0].width, pictures[0].height), (natives[0].width, natives[0].height))
            unmatched = unmatched_pixels(pictures, natives)
            print(f"main menu: {unmatched} of {natives[0].width * natives[0].height} pixels unlike the desktop's")
            self.assertLessEqual(unmatched, UNMATCHED_MAX_SHARE * natives[0].width * natives[0].height)

    def test_a_challenge_played_by_touch_on_a_phone(self):
        # A phone's screen: 360 x 640 CSS pixels at 3 device pixels each, a touch screen.
        with Page(360, 640, ratio=3, phone=True) as page:
            page.start("log-input")
            state = page.state()
            self.assertEqual(state["stage"], {"width": 1080, "height": 1920})
            through_the_terms(page, lambda path: page.tap(path, 3))
            page.tap(PLAY, 3)
            state = question(page)
            order = answer_boxes(state)
            points = [page.centre(f"THUMB_woodbox_big_{i}", 3) for i in order]
            score = state["record"]["GLB_SCORE_CHALLENGE"]
            page.page_log()
            # One swipe through the answer's boxes; a second finger put down on another box on the
            # way changes nothing.
            other = page.centre(f"THUMB_woodbox_big_{next(i for i in range(4) if i not in order[:1])}", 3)
            page.touch("touchStart", [(*points[0], 1)])
            time.sleep(0.05)
            page.touch("touchStart", [(*points[0], 1), (*other, 2)])
            time.sleep(0.05)
            page.touch("touchEnd", [(*points[0], 1)])
            for x, y in points[1:]:
                page.touch("touchMove", [(x, y, 1)])
                time.sleep(0.05)
            page.touch("touchEnd", [])
            after = page.wait_state("the answer judged", lambda s: s["record"]["GLB_SCORE_CHALLENGE"] > score)
            self.assertEqual(after["record"]["GLB_STAR_CHANCE"], state["record"]["GLB_STAR_CHANCE"])
            log = "\n".join(page.page_log())
            # One finger owns the pointer, and the browser made no mouse clicks of the touches.
            self.assertEqual(log.count("pointer press"), 1, log)
            self.assertEqual(log.count("pointer release"), 1, log)

    def test_a_challenge_played_by_keys(self):
        with Page(360, 780) as page:
            page.start()
            through_the_terms(page)
            page.press("Enter", 13)  # PLAY
            state = question(page)
            score = state["record"]["GLB_SCORE_CHALLENGE"]
            for i in answer_boxes(state):
                page.press(*ARROWS[i])
                time.sleep(0.05)
            page.press("Enter", 13)  # the finger lifted
            page.wait_state("the answer judged", lambda s: s["record"]["GLB_SCORE_CHALLENGE"] > score)
            # Full screen as on the desktop: Alt+Enter enters it, F11 leaves it.
            page.key("Enter", "Enter", 13, alt=True)
            page.wait_for("full screen", "return !!document.fullscreenElement")
            page.key("F11", "F11", 122)
            page.wait_for("full screen left", "return !document.fullscreenElement")

    def test_a_reload_in_the_middle_of_a_game_finds_the_saves(self):
        with Page(360, 780) as page:
            page.start()
            started = time.monotonic()
            through_the_terms(page)
            page.press("Enter", 13)
            question(page)
            before = {k: page.state()["record"][k] for k in SAVED}
            # Closing the page saves the session, its seconds played among the rest, as the
            # desktop's closing window does.
            played = int(time.monotonic() - started)
            page.js("location.reload()")
            page.wait_for("the page again", "return Module.vimblePage && Module.vimblePage.firstFrameMs")
            state = page.wait_state("the seconds played before", lambda s: s["record"]["GLB_TOTAL_TIME_PLAYED"] >= played)
            self.assertFalse(page.has(TERMS), "the terms were asked again")
            self.assertEqual({k: state["record"][k] for k in SAVED}, before)
            self.assertTrue(page.js("return Module.vimblePage.saves.persistent !== undefined"))

    def test_a_save_during_a_sync_is_written_by_one_more_sync(self):
        # Two synced writes of a file in the save folder, the second once the first one's copy to
        # IndexedDB has read the file and not yet written it; IndexedDB must end with the second.
        with Page(360, 780) as page:
            page.start()
            stored = page.js_async("""
                const done = arguments[arguments.length - 1], page = Module.vimblePage;
                const save = text => {
                    const stream = FS.open("/saves/sync-test", "w");
                    FS.write(stream, new TextEncoder().encode(text), 0, text.length);
                    stream.stream_ops.fsync(stream);
                    FS.close(stream);
                };
                const until = (test, then) => test() ? then() : setTimeout(() => until(test, then), 1);
                let read = false;
                const load = IDBFS.loadLocalEntry;
                IDBFS.loadLocalEntry = (path, callback) => {
                    load(path, callback);
                    read = read || path == "/saves/sync-test";
                };
                save("first");
                until(() => read, () => {
                    save("second");
                    until(() => !page.syncing(), () => {
                        indexedDB.open("/saves").onsuccess = e => {
                            const read = e.target.result.transaction("FILE_DATA").objectStore("FILE_DATA")
                                .get("/saves/sync-test");
                            read.onsuccess = () => done(new TextDecoder().decode(read.result.contents));
                        };
                    });
                });""")
            self.assertEqual(stored, "second")

    def test_the_browser_going_offline_and_back_is_a_network_change(self):
        with Page(360, 780) as page:
            page.start("log-input")
            through_the_terms(page)
            page.page_log()
            for offline in (True, False):
                page.cdp("Network.emulateNetworkConditions",
                         {"offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
                page.wait_until("the network change", lambda: any(
                    "app network_change" in line for line in page.page_log()), seconds=10)

    def test_a_page_online_is_online(self):
        # The probes' own sites do not let a page read them; the page's site answers for them.
        with Page(360, 780) as page:
            page.start()
            page.wait_state("the internet found", lambda s: s["record"]["I_C"])

    def test_a_page_served_without_isolation_says_why_it_cannot_start(self):
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(http.server.SimpleHTTPRequestHandler, directory=SITE.folder))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            with Page(360, 780) as page:
                page.open(f"http://127.0.0.1:{server.server_address[1]}/")
                line = page.why_not()
                self.assertIn("Cross-Origin-Embedder-Policy", line)
        finally:
            server.shutdown()
            server.server_close()

    def test_a_hidden_tab_holds_the_game_still(self):
        with Page(360, 780) as page:
            page.start("log-input")
            through_the_terms(page)
            synced = page.synced()
            page.page_log()
            game = page._session("GET", "/window")
            other = page._session("POST", "/window/new", {"type": "tab"})["handle"]
            before, left = page.state()["now"], time.monotonic()
            page._session("POST", "/window", {"handle": other})
            # The game in a second tab of the same browser would overwrite the first one's saves.
            page.open(SITE.url)
            line = page.why_not()
            self.assertIn("already open in another tab", line)
            time.sleep(1.0)
            page._session("POST", "/window", {"handle": game})
            after, back = page.state()["now"], time.monotonic()
            self.assertGreater(page.synced(), synced, "leaving the game saved nothing to IndexedDB")
            # The game's input log, without the second tab's line.
            log = [line.split('"')[1] for line in page.page_log() if "vimble.js" in line and '"' in line]
            log = [line for line in log if not line.startswith("vimble: ")]
            self.assertEqual(log[:2], ["app deactivate", "suspend"], log)
            self.assertTrue(log[2].startswith("resume after") and log[3] == "app activate", log)
            # The game's clock stood still while the tab was hidden.
            self.assertLess(after - before, (back - left) * 1000 - 900)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    site, NATIVE = sys.argv.pop(1), sys.argv.pop(1)
    SITE = browser.Site(site)
    try:
        unittest.main()
    finally:
        SITE.close()
