#!/usr/bin/env python3
"""A settings path that is not a readable file stops the game and the driver the same way: one line
on standard error naming the file, exit code 2, before any window opens or any answer is written.

Usage: settings_start_test.py PATH/TO/vimble PATH/TO/vimble-drive
"""
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAMS = []
TIMEOUT_S = 30


class BadSettingsPath(unittest.TestCase):
    def test_each_program_names_the_file_and_exits_2(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = {
                "a folder": (folder, "it is a folder"),
                "a missing file": (os.path.join(folder, "absent.json"), "there is no such file"),
                "a device": ("/dev/null", "it is a device, not a regular file"),
            }
            # No window may open: the dummy video driver keeps a display out of it either way.
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            for program in PROGRAMS:
                for case, (settings, says) in paths.items():
                    with self.subTest(program=os.path.basename(program), case=case):
                        done = subprocess.run([program, "--settings", settings], input='{"cmd":"state"}\n',
                                              capture_output=True, text=True, timeout=TIMEOUT_S, env=env)
                        self.assertEqual(done.returncode, 2, done.stderr)
                        self.assertEqual(done.stdout, "")
                        lines = done.stderr.strip().splitlines()
                        self.assertEqual(len(lines), 1, done.stderr)
                        self.assertIn(f"settings file {settings} cannot be read ({says})", lines[0])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAMS.extend(sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
