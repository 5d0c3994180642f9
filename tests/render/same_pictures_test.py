#!/usr/bin/env python3
"""Every build is the same game: each scene of a whole game, drawn by two drivers of different
machines (this machine's and the arm64 one under the emulator), is the same picture to the pixel.
Every picture is drawn anew each frame, on one thread, so neither the paint threads nor the speed
of the machine can move a pixel.

Usage: same_pictures_test.py PATH/TO/vimble-drive OTHER/vimble-drive PATH/TO/vimble-png-diff
(skipped when the first driver is missing: that build was not made)"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import play_through  # noqa: E402


def screenshots(drive, folder):
    names = []

    def shot(game, name):
        game.send(cmd="screenshot", path=os.path.join(folder, name + ".png"))
        names.append(name)

    play_through.play(drive, os.path.join(ROOT, "art", "settings.json"), "360x780", ["--draw-anew"], shot)
    return names


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mine, other, diff = sys.argv[1:]
    if not os.path.exists(mine):
        print(f"SKIP: no driver at {mine}: build it first")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
        names = screenshots(mine, a)
        assert screenshots(other, b) == names, "the two games went through other scenes"
        differing = []
        for name in names:
            out = subprocess.run([diff, os.path.join(a, name + ".png"), os.path.join(b, name + ".png")],
                                 capture_output=True, text=True)
            result = json.loads(out.stdout)
            if not result["same_size"] or result["differing_pixels"]:
                differing.append(f"{name}: {result}")
    if differing:
        print("FAIL: pictures differ between the builds:\n  " + "\n  ".join(differing))
        sys.exit(1)
    print(f"{len(names)} scenes, the same to the pixel in both builds: {', '.join(names)}")


if __name__ == "__main__":
    main()
