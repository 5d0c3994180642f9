"""The browser build's figures for scripts/bench: the site's size as a static host serves it
(gzip), the first frame after the page starts loading in headless Chromium on loopback, and the
frames of a whole game played through vimble-web-drive."""
import gzip
import importlib.machinery
import os
import tempfile

SITE_LOAD_RUNS = 3  # each on a new profile, so nothing is cached: the median is reported


def harness(web_build):
    """vimble-web-drive as a module: its browser, its server."""
    path = os.path.join(web_build, "vimble-web-drive")
    return importlib.machinery.SourceFileLoader("vimble_web_drive", path).load_module()


def site_gzip_mb(site):
    """Every file of the site gzip-compressed, as a static host sends it."""
    total = 0
    for folder, _, files in os.walk(site):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
    return total / 1e6


def first_frame_ms(web_build):
    """From navigation to the first frame, on a cold profile: the players' page when it is built
    (it notes its first frame), otherwise the driver page (its first frame drawn at its start)."""
    wd = harness(web_build)
    site = os.path.join(web_build, "site")
    player_page = os.path.isfile(os.path.join(site, "index.html"))
    times = []
    for _ in range(SITE_LOAD_RUNS):
        with tempfile.TemporaryDirectory() as folder:
            server = wd.serve(site if player_page else wd.PAGE_DIR)
            profile = os.path.join(folder, "browser")
            os.makedirs(profile)
            browser = wd.Browser(profile, server.server_address[1])
            try:
                if player_page:
                    browser.open_page(f"http://{wd.ORIGIN}/index.html")
                    browser.wait_for("self.Module && Module.vimblePage && Module.vimblePage.firstFrameMs",
                                     "the site's page")
                    times.append(browser.evaluate("Module.vimblePage.firstFrameMs"))
                else:
                    browser.open_page(f"http://{wd.ORIGIN}/drive.html")
                    browser.wait_for("typeof vimbleDrive != 'undefined'", "the driver page")
                    args = ["--platform", "AND", "--stage", "1080x1920", "--offline", "--data-dir", folder,
                            "--frame-trace", os.path.join(folder, "trace.jsonl")]
                    browser.call("start", args, folder, folder, {}, [])
                    times.append(browser.evaluate("performance.now()"))
            finally:
                browser.close()
                server.shutdown()
    times.sort()
    return times[len(times) // 2], "the site's page" if player_page else "the driver page"
