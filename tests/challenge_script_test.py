#!/usr/bin/env python3
"""A whole challenge played through vimble-drive alone: past the terms screen, the main menu, the
countdown, a good answer swiped through the boxes, three losses, the out-of-stars popup, the finish
popup and back to the main menu.

Usage: challenge_script_test.py PATH/TO/vimble-drive
"""
import json
import sys
import tempfile
import unittest

from drive_client import DriveProcess
from play_steps import centre, element, swipe_answer

DRIVE = None


class Game(DriveProcess):
    """One driver process, one command at a time."""

    def __init__(self, data_dir, *options):
        super().__init__([DRIVE, "--data-dir", data_dir, *options])

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=30)
        self.proc.stdout.close()


class WholeChallenge(unittest.TestCase):
    def test_play_lose_finish_and_return(self):
        with tempfile.TemporaryDirectory() as data:
            game = Game(data, "--stage", "360x780", "--seed", "11")
            try:
                self.play(game)
            finally:
                game.close()

    def play(self, game):
        game.advance(700)
        game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms")
        game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso")
        game.advance(1000)
        self.assertIsNotNone(element(game.state(), "BTN_start_challenge"), "the main menu is up")

        game.tap("BTN_start_challenge")
        game.advance(3000)  # 2.6 s of countdown, then the boxes 0.2 s after the expression
        state = game.state()
        record = state["record"]
        self.assertEqual(record["GLB_EQUATION_TYPE_USED"], 1)

        # One swipe through the boxes in the order of the answer's characters.
        swipe_answer(game, state)
        game.advance(800)
        record = game.state()["record"]
        self.assertEqual(record["GLB_SCORE_CHALLENGE"], 15)
        self.assertNotEqual(record["GLB_EQUATION_TO_SHOW"], None)

        # Three empty answers (press and release in one frame) use up the stars.
        for lost in range(3):
            state = game.state()
            self.assertEqual(state["record"]["GLB_STAR_CHANCE"], 3 - lost)
            x, y = centre(element(state, "THUMB_woodbox_big_0"))
            game.send(cmd="press", x=x, y=y)
            game.send(cmd="release", x=x, y=y)
            game.advance(1000)
        state = game.state()
        self.assertIsNotNone(element(state, "POPUP_OUT_OF_STARS"))

        game.tap("POPUP_OUT_OF_STARS/UI_box/btn_quit")
        game.advance(1500)
        state = game.state()
        finish = element(state, "POPUP_CHALLENGE_FINISH")
        self.assertIsNotNone(finish)
        self.assertEqual(finish["texts"]["UI_box/tf_score_amount_txt"], "15")
        self.assertEqual(state["record"]["GLB_BEST_SCORE_CHALLENGE"], 15)

        game.tap("POPUP_CHALLENGE_FINISH/UI_box/btn_quit")
        game.advance(1500)
        names = [e["name"] for e in game.state()["elements"]]
        self.assertIn("BTN_start_challenge", names)
        self.assertEqual(names.count("BLOCK_HC_SC"), 1, "no second top bar")
        self.assertNotIn("BLACK_BOARD", names)


if __name__ == "__main__":
    DRIVE = sys.argv.pop(1)
    unittest.main()
