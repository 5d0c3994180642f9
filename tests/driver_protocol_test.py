#!/usr/bin/env python3
"""Black-box checks of vimble-drive's JSON-lines protocol, run as a separate process.

Usage: driver_protocol_test.py PATH/TO/vimble-drive
"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import unittest

DRIVE = None
FRAME_MS = 1000 / 60
TIMEOUT_S = 60


def run(lines, *options):
    """Feeds the lines to a fresh driver and returns (answers, exit code, stderr)."""
    stdin = "".join(line + "\n" for line in lines)
    done = subprocess.run([DRIVE, *options], input=stdin, capture_output=True, text=True, timeout=TIMEOUT_S)
    answers = [json.loads(out) for out in done.stdout.splitlines()]
    return answers, done.returncode, done.stderr


def probes_nowhere(folder):
    """A settings file whose probes ask a loopback port that was just free."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        nowhere = f"http://127.0.0.1:{s.getsockname()[1]}/"
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art", "settings.json")) as f:
        settings = json.load(f)
    settings.update(probe_https=nowhere, probe_http=nowhere)
    path = os.path.join(folder, "settings.json")
    with open(path, "w") as f:
        json.dump(settings, f)
    return path


class Protocol(unittest.TestCase):
    def test_state_then_one_second(self):
        answers, code, _ = run(['{"cmd":"state"}', '{"cmd":"advance","ms":1000}'], "--stage", "360x780")
        self.assertEqual(code, 0)
        self.assertEqual(len(answers), 2)
        state, advanced = answers
        self.assertTrue(state["ok"])
        self.assertEqual(state["stage"], {"width": 360, "height": 780})
        self.assertIn("GLB_OS", state["record"])
        self.assertIsInstance(state["elements"], list)
        self.assertTrue(advanced["ok"])
        self.assertLessEqual(abs(advanced["now"] - 1000), FRAME_MS)

    def test_an_error_keeps_the_driver_serving(self):
        answers, code, _ = run(["not json", '{"cmd":"jump"}', '{"cmd":"advance","ms":"x"}', "[1e400]",
                                '{"cmd":"advance","ms":1e400}', '{"cmd":"advance","ms":50}'])
        self.assertEqual(code, 0)
        self.assertEqual([a["ok"] for a in answers], [False] * 5 + [True])
        for a in answers[:5]:
            self.assertIsInstance(a["error"], str)
            self.assertNotEqual(a["error"], "")
        self.assertGreaterEqual(answers[5]["now"], 50)

    def test_network_change_and_settle(self):
        # The probes go to a port nobody listens on, so they fail at once whatever the machine's
        # network and name servers do.
        with tempfile.TemporaryDirectory() as folder:
            answers, code, _ = run(['{"cmd":"network_change"}', '{"cmd":"settle","ms":500}', '{"cmd":"state"}'],
                                   "--settings", probes_nowhere(folder))
        self.assertEqual(code, 0)
        self.assertEqual(answers[:2], [{"ok": True}, {"ok": True, "in_flight": 0}])
        self.assertLessEqual(abs(answers[2]["now"] - FRAME_MS), 1)  # settle ran one frame

    def test_stats_count_what_the_runtime_holds(self):
        answers, _, _ = run(['{"cmd":"advance","ms":1000}', '{"cmd":"stats"}'], "--offline")
        counts = answers[1]["runtime"]
        self.assertEqual(sorted(counts), ["app_listeners", "delayed_calls", "elements", "listeners", "requests",
                                          "resident_kib", "stage_listeners", "timers", "tweens"])
        self.assertGreater(counts["elements"], 1)  # the stage and the game on it
        self.assertGreater(counts["resident_kib"], 0)

    def test_tap_of_an_absent_element_is_an_error(self):
        answers, _, _ = run(['{"cmd":"tap","path":"NO_SUCH_ELEMENT/part"}', '{"cmd":"state"}'])
        self.assertFalse(answers[0]["ok"])
        self.assertIn("NO_SUCH_ELEMENT/part", answers[0]["error"])
        self.assertTrue(answers[1]["ok"])

    def test_quit_answers_and_ends_the_process(self):
        answers, code, _ = run(['{"cmd":"quit"}', '{"cmd":"state"}'])
        self.assertEqual(answers, [{"ok": True}])
        self.assertEqual(code, 0)

    def test_quit_ends_the_process_while_its_input_stays_open(self):
        with subprocess.Popen([DRIVE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as drive:
            drive.stdin.write('{"cmd":"quit"}\n')
            drive.stdin.flush()
            self.assertEqual(json.loads(drive.stdout.readline()), {"ok": True})
            self.assertEqual(drive.wait(timeout=TIMEOUT_S), 0)
            drive.stdin.close()

    def test_each_answer_is_flushed_before_the_next_command(self):
        with subprocess.Popen([DRIVE], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True) as drive:
            for ms in (10, 20):
                drive.stdin.write(json.dumps({"cmd": "advance", "ms": ms}) + "\n")
                drive.stdin.flush()
                self.assertTrue(json.loads(drive.stdout.readline())["ok"])
            drive.stdin.close()
            self.assertEqual(drive.wait(timeout=TIMEOUT_S), 0)

    def test_platform_and_start_date_reach_the_game(self):
        answers, _, _ = run(['{"cmd":"state"}'], "--platform", "AND", "--start-date", "1000000000000")
        record = answers[0]["record"]
        self.assertEqual(record["GLB_OS"], "Android")
        self.assertEqual(record["GLB_START_SESSION_DATE"], 1000000000000)

    def test_bad_options_stop_the_start(self):
        for options in (["--stage", "big"], ["--platform", "LINUX"], ["--bogus"], ["--seed"]):
            with self.subTest(options=options):
                answers, code, err = run(['{"cmd":"state"}'], *options)
                self.assertEqual(code, 2)
                self.assertEqual(answers, [])
                self.assertIn("vimble-drive:", err)

    def test_a_bad_settings_file_is_named_without_its_values(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "settings.json")
            with open(path, "w") as f:
                json.dump({"analytics_host": "https://secret-host.example", "analytics_api_key": "SECRETSECRET"}, f)
            answers, code, err = run(['{"cmd":"state"}'], "--settings", path)
        self.assertEqual(code, 2)
        self.assertEqual(answers, [])
        self.assertIn(path, err)
        self.assertIn("analytics_api_key", err)
        self.assertNotIn("SECRET", err)
        self.assertNotIn("secret-host", err)
        self.assertEqual(len(err.strip().splitlines()), 1)

    def test_the_data_dir_is_used_and_made_when_missing(self):
        with tempfile.TemporaryDirectory() as folder:
            data = os.path.join(folder, "private", "storage")
            answers, code, _ = run(['{"cmd":"advance","ms":1000}'], "--data-dir", data)
            self.assertEqual(code, 0)
            self.assertTrue(answers[0]["ok"])
            self.assertTrue(os.path.isdir(data))

    def test_a_folder_the_driver_made_for_itself_goes_with_it(self):
        with tempfile.TemporaryDirectory() as temp:
            for ending in (['{"cmd":"quit"}'], []):
                done = subprocess.run([DRIVE], input='{"cmd":"advance","ms":100}\n' + "".join(l + "\n" for l in ending),
                                      capture_output=True, text=True, timeout=TIMEOUT_S,
                                      env={**os.environ, "TMPDIR": temp})
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(os.listdir(temp), [], ending)

    def test_one_game_per_save_folder(self):
        # The second driver on a folder says so in one line and leaves the first one's saves alone;
        # once the first has gone, the folder is free again.
        with tempfile.TemporaryDirectory() as folder:
            first = subprocess.Popen([DRIVE, "--data-dir", folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True)
            try:
                first.stdin.write('{"cmd":"advance","ms":100}\n')
                first.stdin.flush()
                self.assertTrue(json.loads(first.stdout.readline())["ok"])
                answers, code, err = run(['{"cmd":"state"}'], "--data-dir", folder)
                self.assertEqual((answers, code), ([], 1))
                self.assertEqual(err.strip().splitlines(),
                                 [f"vimble-drive: the game is already running on the save folder {folder}"])
            finally:
                first.stdin.close()
                first.wait(timeout=TIMEOUT_S)
            answers, code, _ = run(['{"cmd":"state"}'], "--data-dir", folder)
            self.assertEqual((len(answers), code), (1, 0))

    def test_one_seed_gives_byte_identical_answers(self):
        # A first run, a challenge with swipes, a resize and the stores: everything the driver answers.
        script = [
            '{"cmd":"advance","ms":700}',
            '{"cmd":"tap","path":"popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms"}',
            '{"cmd":"tap","path":"popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso"}',
            '{"cmd":"advance","ms":1500}',
            '{"cmd":"tap","path":"BTN_start_challenge"}',
            '{"cmd":"advance","ms":2900}',
            '{"cmd":"tap","path":"THUMB_woodbox_big_0"}',
            '{"cmd":"press","x":180,"y":500}', '{"cmd":"advance","ms":50}', '{"cmd":"move","x":250,"y":560}',
            '{"cmd":"advance","ms":50}', '{"cmd":"release","x":250,"y":560}',
            '{"cmd":"advance","ms":9000}',
            '{"cmd":"resize","width":900,"height":700}',
            '{"cmd":"advance","ms":500}',
            '{"cmd":"state"}', '{"cmd":"events"}', '{"cmd":"deactivate"}', '{"cmd":"stores"}',
        ]
        outputs = []
        for _ in range(2):
            with tempfile.TemporaryDirectory() as folder:
                stdin = "".join(line + "\n" for line in script)
                done = subprocess.run([DRIVE, "--seed", "42", "--stage", "360x780", "--data-dir", folder, "--offline"],
                                      input=stdin.encode(), capture_output=True, timeout=TIMEOUT_S)
                self.assertEqual(done.returncode, 0)
                outputs.append(done.stdout)
        self.assertEqual(len(outputs[0].splitlines()), len(script))
        self.assertEqual(outputs[0], outputs[1])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    DRIVE = sys.argv.pop(1)
    unittest.main()
