#!/usr/bin/env python3
"""An hour of play on the virtual clock through vimble-drive on a simulated phone: challenges with
their popups, the shop and a purchase, trips to the background, network changes and idle time on
the main menu, round after round. Each round ends on a quiet main menu, where the driver's "stats"
counts (elements, listeners, tweens, delayed calls, timers, requests in flight) are watched over a
few seconds: they must stay within the range of the first round after a minute (only the
fireflies, emitted every second, move them), and resident memory must not grow from
half time to the end.

Usage: soak_test.py PATH/TO/vimble-drive [--minutes N]
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

from play_steps import away, challenge, first_run, purchase

QUIET_MS = 5000  # long enough for every popup, tween and delayed call of a round to be over
IDLE_MS = 20000
WINDOW_FRAMES = 180
# Allocator noise once the steady state is reached. Under an emulator the resident memory holds the
# emulator's own translated code too, which grows as the game reaches code it had not run before:
# the slack scales as the time limits do.
MEMORY_SLACK_KIB = 1024 * int(os.environ.get("VIMBLE_TIME_SCALE", "1"))


class Game:
    def __init__(self, drive, data_dir):
        # Under AddressSanitizer freed memory is held back in a quarantine of 256 MiB that fills
        # over the hour; without it the resident memory follows what the game really holds.
        env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":quarantine_size_mb=0")
        self.proc = subprocess.Popen([drive, "--data-dir", data_dir, "--platform", "AND", "--stage", "360x780",
                                      "--offline", "--seed", "5"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, env=env)
        self.now = 0

    def send(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        self.now = answer.get("now", self.now)
        return answer

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)
        self.proc.stdout.close()


def play_round(game, rng, round_number):
    challenge(game)
    purchase(game, rng, f"soak-{round_number}")
    away(game)
    game.send(cmd="network_change")
    game.send(cmd="advance", ms=IDLE_MS)
    game.send(cmd="advance", ms=QUIET_MS)
    game.send(cmd="events")  # as a long script reads them; the log's own cap is tested apart
    return window(game)


def window(game):
    """Each count's lowest and highest over WINDOW_FRAMES frames; fireflies come and go each second."""
    low, high = {}, {}
    for _ in range(WINDOW_FRAMES):
        game.send(cmd="advance", ms=17)
        for key, value in game.send(cmd="stats")["runtime"].items():
            low[key] = min(low.get(key, value), value)
            high[key] = max(high.get(key, value), value)
    return {key: [low[key], high[key]] for key in low}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("--minutes", type=int, default=60)
    args = parser.parse_args()
    rng = random.Random(3)
    with tempfile.TemporaryDirectory(prefix="vimble-soak-") as data:
        game = Game(args.drive, data)
        try:
            first_run(game)
            rounds, first, half = 0, None, None
            while game.now < args.minutes * 60000:
                rounds += 1
                counts = play_round(game, rng, rounds)
                if first is None and game.now >= 60000:
                    first = counts
                    print(f"after {game.now / 60000:.1f} min: {json.dumps(counts, sort_keys=True)}")
                if half is None and game.now >= args.minutes * 30000:
                    half = counts
            print(f"after {game.now / 60000:.1f} min ({rounds} rounds): {json.dumps(counts, sort_keys=True)}; "
                  f"at half time {half['resident_kib'][1]} KiB")
        finally:
            game.close()
    at_half, at_end = half.pop("resident_kib")[1], counts.pop("resident_kib")[1]
    first.pop("resident_kib")
    # Anything kept round after round lifts the whole range, 87 rounds over it; the fireflies only
    # move it within the first minute's.
    failures = [f"{k}: {first[k]} after a minute, {counts[k]} at the end" for k in first
                if counts[k][0] > first[k][0] or counts[k][1] > first[k][1]]
    if at_end > at_half + MEMORY_SLACK_KIB:
        failures.append(f"resident memory grew from {at_half} KiB at half time to {at_end} KiB")
    for failure in failures:
        print("grew: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
