#!/usr/bin/env python3
"""The browser build's driver and the desktop's play the same whole game (bench/play_through.py:
the terms, the menu, the shop and a purchase, a challenge, a rewarded video, the finish), with
the same seed, stage and loopback network. At every scene their screenshots must agree to 1 in
255 on every channel, and their records (the player's identifier among them) exactly.

Usage: native_pixels_test.py WEB/vimble-drive NATIVE/vimble-drive NATIVE/vimble-png-diff
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import play_through  # noqa: E402

WEB = NATIVE = DIFF = None
MAX_CHANNEL_DIFF = 1


def scenes(drive, folder):
    """The record at each scene, by name; the scene's screenshot in folder."""
    records = {}

    def shot(game, name):
        # The browser build's requests take longer in wall time: both wait for their answers.
        game.send(cmd="settle", ms=5000)
        game.send(cmd="screenshot", path=os.path.join(folder, name + ".png"))
        records[name] = game.send(cmd="state")["record"]

    play_through.play(drive, os.path.join(ROOT, "art", "settings.json"), "360x780", (), shot)
    return records


class SameGameInEveryBuild(unittest.TestCase):
    def test_scenes_and_records_match_the_desktop(self):
        with tempfile.TemporaryDirectory() as web, tempfile.TemporaryDirectory() as native:
            web_records = scenes(WEB, web)
            native_records = scenes(NATIVE, native)
            self.assertEqual(list(web_records), list(native_records))
            for name, record in native_records.items():
                with self.subTest(scene=name):
                    self.assertEqual(web_records[name], record)
                    out = subprocess.run([DIFF, os.path.join(web, name + ".png"), os.path.join(native, name + ".png")],
                                         capture_output=True, text=True, check=True)
                    diff = json.loads(out.stdout)
                    self.assertLessEqual(diff["max_channel_diff"], MAX_CHANNEL_DIFF, diff)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WEB, NATIVE, DIFF = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
