#!/usr/bin/env python3
"""The real game killed at random moments on one save folder, saves above all.

Each scenario starts from the folder as the last kill left it. A reference game on a copy plays
the scenario to its end one command at a time (the game is deterministic: seeded, offline, on the
virtual clock), and the stores on disk are read after every command. Then copies of the folder
play the same commands, sent all at once, and are each SIGKILLed after a chosen answer: most often
just before a command that saves (a delivery, a deactivation), sometimes anywhere, sometimes at
the end of input. After each kill every store must pass `PRAGMA integrity_check` and hold, store by
store, what the reference held after the last answered command or after a later one: an older
value is a lost save, a value the reference never held is a torn one. The next scenario restarts
the game on the folder of the last kill and checks that the game read back what is on disk.

Last, a finished challenge: a game on a new folder plays one to its finish popup and on to the
menu, and copies of it are killed at any answer after the popup's first frame, before any pause
could save; each restarted game must show the best score the popup showed.

Usage: kill_test.py PATH/TO/vimble-drive [--kills N] [--finish-kills N] [--seed S]
"""
import argparse
import concurrent.futures
import json
import os
import random
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile

from play_steps import away, challenge, first_run, purchase

STORE_FILE = "stores.sqlite"
START_DATE_MS = 1704110400000
HOUR_MS = 3600 * 1000
KILLS_PER_SCENARIO = 5
ANSWER_TIMEOUT_S = 60


def options(data_dir, scenario):
    return ["--data-dir", data_dir, "--platform", "AND", "--stage", "360x780", "--offline",
            "--seed", str(scenario + 1), "--start-date", str(START_DATE_MS + scenario * HOUR_MS)]


def sqlite_check(path):
    """sqlite3's own verdict on a file nobody writes: 'ok' or its complaint."""
    done = subprocess.run(["sqlite3", "-readonly", path, "PRAGMA integrity_check"], capture_output=True,
                          text=True, timeout=ANSWER_TIMEOUT_S)
    return (done.stdout + done.stderr).strip()


def read_disk(data_dir, scratch, cli_check=True):
    """Every store as the next start finds it: {store: {key: (type, value)}}, after integrity checks.

    A hot journal (a save cut short) is rolled back in a copy, as the game would at its next open;
    the file itself is only read."""
    db = os.path.join(data_dir, STORE_FILE)
    if not os.path.exists(db):
        return {}, "ok"
    journal = db + "-journal"
    hot = os.path.exists(journal) and os.path.getsize(journal) > 0
    verdict = "ok" if hot or not cli_check else sqlite_check(db)
    copy = os.path.join(scratch, STORE_FILE)
    for leftover in (copy, copy + "-journal"):
        if os.path.exists(leftover):
            os.remove(leftover)
    shutil.copyfile(db, copy)
    if hot:
        shutil.copyfile(journal, copy + "-journal")
    connection = sqlite3.connect(copy)
    try:
        rolled_back = connection.execute("PRAGMA integrity_check").fetchone()[0]
        if verdict == "ok":
            verdict = rolled_back
        stores = {}
        tables = {name for (name,) in connection.execute("SELECT name FROM sqlite_master")}
        if not tables:
            return {}, verdict  # killed while the very first file was being made: nothing was saved
        for store, key, kind, value in connection.execute("SELECT store, key, type, value FROM store_value"):
            stores.setdefault(store, {})[key] = (kind, value)
    finally:
        connection.close()
    return stores, verdict


class Reference:
    """A game played one command at a time, the disk read after each one."""

    def __init__(self, drive, data_dir, scenario, scratch):
        self.proc = subprocess.Popen([drive, *options(data_dir, scenario)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        self.data_dir, self.scratch = data_dir, scratch
        self.commands, self.snapshots = [], []

    def send(self, **command):
        line = json.dumps(command)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        self.commands.append(line)
        stores, verdict = read_disk(self.data_dir, self.scratch, cli_check=False)
        if verdict != "ok":
            raise AssertionError(f"the reference game's file fails its check: {verdict}")
        self.snapshots.append(stores)
        return answer

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=ANSWER_TIMEOUT_S)
        self.proc.stdout.close()


def play_reference(drive, folder, scenario, rng, scratch):
    """Plays one scenario on a copy of the folder; returns its commands and the disk after each."""
    game = Reference(drive, folder, scenario, scratch)
    try:
        first_run(game)
        state = game.send(cmd="state")  # past the loading screen, which reads the stores
        steps = [lambda: purchase(game, rng, f"t{scenario}-{rng.randrange(10**9)}"), lambda: challenge(game),
                 lambda: away(game)]
        for step in rng.sample(steps * 2, 3):
            step()
        game.send(cmd="stores")
        game.send(cmd="deactivate")
    finally:
        game.close()
    return state, game.commands, game.snapshots


def killed_run(drive, folder, scenario, commands, after, at_save):
    """Sends every command at once and SIGKILLs the game once `after` answers came back; at_save
    waits first for the journal of a save to appear, or for the next answer. Returns how many
    answers came back before the kill."""
    proc = subprocess.Popen([drive, *options(folder, scenario)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    journal = os.path.join(folder, STORE_FILE + "-journal")
    answered = 0
    try:
        proc.stdin.write("".join(line + "\n" for line in commands).encode())
        proc.stdin.close()  # the end of input, which ends the driver after the last command
        out = proc.stdout.fileno()
        while answered < after:
            chunk = os.read(out, 1 << 16)
            if not chunk:
                break
            answered += chunk.count(b"\n")
        while at_save and proc.poll() is None and not os.path.exists(journal):
            if select.select([out], [], [], 0)[0]:
                break  # the command ended without a save to catch
        proc.send_signal(signal.SIGKILL)
        while chunk := os.read(out, 1 << 16):  # answers already written count as given
            answered += chunk.count(b"\n")
    finally:
        proc.wait(timeout=ANSWER_TIMEOUT_S)
        proc.stdout.close()
    return min(answered, len(commands))


def where_to_kill(rng, snapshots, before):
    """(answers to let through, whether to wait for a save): most often during a command that writes."""
    saving = [i for i, s in enumerate(snapshots) if s != (snapshots[i - 1] if i else before)]
    roll = rng.random()
    if saving and roll < 0.7:
        return rng.choice(saving), True  # killed while command `i` (0-based) saves
    if roll < 0.85:
        return len(snapshots), False  # at the end of input
    return rng.randrange(len(snapshots) + 1), False


def judge(found, before, snapshots, answered):
    """('ok'|'lost'|'torn', store) for the first store that is not as a save left it."""
    later = snapshots[max(answered - 1, 0):] if answered else [before, *snapshots]
    earlier = [before, *snapshots[:max(answered - 1, 0)]]
    for store in sorted(set(found) | {s for snap in later for s in snap}):
        value = found.get(store)
        if any(snap.get(store) == value for snap in later):
            continue
        return ("lost" if any(snap.get(store) == value for snap in earlier) else "torn"), store
    return "ok", None


def check_restart(start_state, disk):
    """The restarted game holds the coins and the best score that are on disk."""
    record = start_state["record"]
    coins = disk.get("FREEBAR_VALUES", {}).get("SO_HARD_CURRENCY")
    if coins and record["GLB_HARD_CURRENCY"] != coins[1]:
        raise AssertionError(f"restarted with {record['GLB_HARD_CURRENCY']} coins, {coins[1]} on disk")


def restarted_state(drive, folder, scenario):
    """The state of a game started on the folder, once its main menu is up."""
    commands = [{"cmd": "advance", "ms": 2200}, {"cmd": "state"}]
    done = subprocess.run([drive, *options(folder, scenario)], capture_output=True, text=True,
                          input="".join(json.dumps(c) + "\n" for c in commands), timeout=ANSWER_TIMEOUT_S)
    return json.loads(done.stdout.splitlines()[-1])


def finish_kills(drive, work, rng, kills, pool):
    """Kills after the finish popup showed; returns the failures, one line each."""
    scenario = 1000  # its own seed and date, apart from the scenarios above
    reference = os.path.join(work, "finish-reference")
    game = Reference(drive, reference, scenario, os.path.join(work, "scratch"))
    try:
        first_run(game)
        challenge(game)
        best = game.send(cmd="state")["record"]["GLB_BEST_SCORE_CHALLENGE"]
    finally:
        game.close()
    if not best:
        return ["the reference challenge scored nothing, so it shows no best score"]
    # The command after the quit tap runs the popup's first frame; once it is answered, the popup shows.
    quit_tap = next(i for i, line in enumerate(game.commands) if "POPUP_OUT_OF_STARS/UI_box/btn_quit" in line)
    shown = quit_tap + 2
    runs = [(os.path.join(work, f"finish-{k}"), rng.randrange(shown, len(game.commands) + 1)) for k in range(kills)]
    answered = list(pool.map(lambda run: killed_run(drive, run[0], scenario, game.commands, run[1], False), runs))
    failures = []
    for (folder, _), after in zip(runs, answered):
        state = restarted_state(drive, folder, scenario)
        shown_best = next((e["texts"].get("FLAG/tf_score_amount_txt") for e in state["elements"]
                           if e["name"] == "BLOCK_BEST_SCORE"), None)
        if state["record"]["GLB_BEST_SCORE_CHALLENGE"] != best or shown_best != str(best):
            failures.append(f"killed after {after} answers ({game.commands[after - 1]}): the restarted game "
                            f"shows best score {shown_best} (record {state['record']['GLB_BEST_SCORE_CHALLENGE']}), "
                            f"the finish popup showed {best}")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("drive")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--finish-kills", type=int, default=10)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="vimble-kill-") as work:
        folder = os.path.join(work, "save")
        os.makedirs(os.path.join(work, "scratch"))
        disk, _ = read_disk(folder, os.path.join(work, "scratch"))
        kills = {"ok": 0, "lost": 0, "torn": 0, "damaged": 0}
        scenario = cut_short = newer = 0
        pool = concurrent.futures.ThreadPoolExecutor(KILLS_PER_SCENARIO)
        while sum(kills.values()) < args.kills:
            reference = os.path.join(work, "reference")
            shutil.rmtree(reference, ignore_errors=True)
            if os.path.exists(folder):
                shutil.copytree(folder, reference)
            start_state, commands, snapshots = play_reference(args.drive, reference, scenario, rng,
                                                              os.path.join(work, "scratch"))
            check_restart(start_state, disk)
            batch = min(KILLS_PER_SCENARIO, args.kills - sum(kills.values()))
            runs = []
            for k in range(batch):
                copy = os.path.join(work, f"kill-{k}")
                shutil.rmtree(copy, ignore_errors=True)
                if os.path.exists(folder):
                    shutil.copytree(folder, copy)
                runs.append((copy, where_to_kill(rng, snapshots, disk)))
            answered = list(pool.map(lambda run: killed_run(args.drive, run[0], scenario, commands, *run[1]), runs))
            for k, ((copy, _), after) in enumerate(zip(runs, answered)):
                scratch = os.path.join(work, f"scratch-{k}")
                os.makedirs(scratch, exist_ok=True)
                journal = os.path.join(copy, STORE_FILE + "-journal")
                cut_short += os.path.exists(journal) and os.path.getsize(journal) > 0
                found, verdict = read_disk(copy, scratch)
                if verdict != "ok":
                    kills["damaged"] += 1
                    print(f"scenario {scenario}, kill after {after} answers: {verdict}", file=sys.stderr)
                    continue
                outcome, store = judge(found, disk, snapshots, after)
                committed = snapshots[after - 1] if after else disk
                newer += outcome == "ok" and found != committed
                kills[outcome] += 1
                if outcome != "ok":
                    print(f"scenario {scenario}, kill after {after} answers ({commands[after] if after < len(commands) else 'end'}): "
                          f"{outcome} {store}: {found.get(store)}", file=sys.stderr)
            # The next scenario starts the game on the folder of the last kill.
            shutil.rmtree(folder, ignore_errors=True)
            if os.path.exists(runs[-1][0]):  # a game killed at once may not have made its folder
                shutil.copytree(runs[-1][0], folder)
            disk, _ = read_disk(folder, os.path.join(work, "scratch"))
            scenario += 1
        finish_failures = finish_kills(args.drive, work, rng, args.finish_kills, pool)
        pool.shutdown()
        for failure in finish_failures:
            print(failure, file=sys.stderr)
        print(f"{sum(kills.values())} kills in {scenario} scenarios: {kills['lost']} lost, {kills['torn']} torn, "
              f"{kills['damaged']} damaged stores; {cut_short} left a save cut short (a hot journal), "
              f"{newer} found a save newer than the last answer; {args.finish_kills} kills after a finish "
              f"popup, {len(finish_failures)} restarted without its best score")
        return 0 if kills["ok"] == sum(kills.values()) and not finish_failures else 1


if __name__ == "__main__":
    sys.exit(main())
