#!/usr/bin/env python3
"""Every scene of a whole game drawn with the cached pictures (resampled while they scale or turn,
drawn on the paint threads, in bands, ahead while hidden) and with every picture drawn anew each
frame exactly as shown, compared pixel by pixel; and drawn every frame twice, compared byte by
byte. At rest they must agree to 1 in 255 on every channel; a scene caught in the middle of an
animation (the swipe, a box growing under the finger, the loading circle's turning arc, which
starts from its picture painted ahead unturned) may differ on 2 % of its pixels, by any
amount, as a resampled picture does. The two runs drawn every frame must agree to the byte.

Usage: scene_pixels_test.py PATH/TO/vimble-drive PATH/TO/vimble-png-diff
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import play_through  # noqa: E402

DRIVE = DIFF = None
ANIMATING = {"swipe", "continued"}
AT_REST_MAX_DIFF = 1
ANIMATING_MAX_SHARE = 0.02


def screenshots(folder, *options):
    names = []

    def shot(game, name):
        game.send(cmd="screenshot", path=os.path.join(folder, name + ".png"))
        names.append(name)

    play_through.play(DRIVE, os.path.join(ROOT, "art", "settings.json"), "360x780", options, shot)
    return names


class ScenePixels(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.anew = tempfile.TemporaryDirectory()
        cls.names = screenshots(cls.anew.name, "--draw-anew")

    @classmethod
    def tearDownClass(cls):
        cls.anew.cleanup()

    def assert_like_drawn_anew(self, cached, names):
        self.assertEqual(names, self.names)
        self.assertGreaterEqual(len(names), 12, "every scene of the game")
        for name in names:
            with self.subTest(scene=name):
                out = subprocess.run([DIFF, os.path.join(cached, name + ".png"),
                                      os.path.join(self.anew.name, name + ".png")],
                                     capture_output=True, text=True, check=True)
                diff = json.loads(out.stdout)
                self.assertTrue(diff["same_size"])
                if name in ANIMATING:
                    self.assertLessEqual(diff["differing_pixels"], ANIMATING_MAX_SHARE * diff["pixels"])
                else:
                    self.assertLessEqual(diff["max_channel_diff"], AT_REST_MAX_DIFF, diff)

    def test_cached_pictures_draw_what_pictures_drawn_anew_draw(self):
        with tempfile.TemporaryDirectory() as cached:
            self.assert_like_drawn_anew(cached, screenshots(cached))

    def test_every_frame_drawn_gives_the_same_scenes_to_the_byte_run_after_run(self):
        # Drawn every frame, pictures under opaque ones are painted ahead over the frames that
        # follow, on the paint threads: what shows must not depend on that, nor on the timing.
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            names = screenshots(first, "--frame-trace", os.path.join(first, "trace.jsonl"))
            self.assertEqual(screenshots(second, "--frame-trace", os.path.join(second, "trace.jsonl")), names)
            self.assert_like_drawn_anew(first, names)
            for name in names:
                with self.subTest(scene=name), open(os.path.join(first, name + ".png"), "rb") as a, \
                        open(os.path.join(second, name + ".png"), "rb") as b:
                    self.assertEqual(a.read(), b.read())


if __name__ == "__main__":
    DRIVE, DIFF = sys.argv.pop(1), sys.argv.pop(1)
    unittest.main()
