#!/usr/bin/env python3
"""The browser build's driver and the desktop's play the same offline game, with the same seed and
stage; their screenshots of each scene, their records and their new players' identifiers must
agree: the pictures to 1 in 255 on every channel, the rest exactly.

Usage: native_pixels_test.py WEB/vimble-drive NATIVE/vimble-drive NATIVE/vimble-png-diff
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from drive_client import DriveProcess  # noqa: E402
from play_steps import first_run, swipe_answer  # noqa: E402

WEB = NATIVE = DIFF = None
MAX_CHANNEL_DIFF = 1


def play(drive, folder):
    """Screenshots of the scenes of a short game, and the record at its end."""
    with tempfile.TemporaryDirectory() as data:
        game = DriveProcess([drive, "--data-dir", data, "--stage", "360x780", "--seed", "5", "--offline",
                             "--platform", "AND"])
        try:
            shots = []

            def shot(name):
                game.send(cmd="screenshot", path=os.path.join(folder, name + ".png"))
                shots.append(name)

            game.send(cmd="advance", ms=700)
            shot("terms")
            first_run(game)
            shot("menu")
            game.send(cmd="tap", path="BTN_start_challenge")
            game.send(cmd="advance", ms=3000)
            shot("question")
            swipe_answer(game, game.send(cmd="state"))
            game.send(cmd="advance", ms=800)
            shot("answered")
            return shots, game.send(cmd="state")["record"]
        finally:
            game.proc.stdin.close()
            game.proc.wait(timeout=60)
            game.proc.stdout.close()


class SameGameInEveryBuild(unittest.TestCase):
    def test_scenes_and_record_match_the_desktop(self):
        with tempfile.TemporaryDirectory() as web, tempfile.TemporaryDirectory() as native:
            web_shots, web_record = play(WEB, web)
            native_shots, native_record = play(NATIVE, native)
            self.assertEqual(web_shots, native_shots)
            self.assertEqual(web_record, native_record)
            for name in native_shots:
                with self.subTest(scene=name):
                    out = subprocess.run([DIFF, os.path.join(web, name + ".png"), os.path.join(native, name + ".png")],
                                         capture_output=True, text=True, check=True)
                    diff = json.loads(out.stdout)
                    self.assertLessEqual(diff["max_channel_diff"], MAX_CHANNEL_DIFF, diff)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    WEB, NATIVE, DIFF = sys.argv.pop(1), sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
