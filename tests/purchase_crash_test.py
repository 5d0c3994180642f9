#!/usr/bin/env python3
"""A bought coin pack survives a crash: the driver, as an Android build, opens the shop, presses a
price button and gets the store's payment answer, then is killed with SIGKILL at a random moment
while it goes on running frames. Every time, the next start on the same folder finds the coins of
before with no confirmation shown yet, or the coins with the pack; never a damaged store, never a
confirmation without its coins.

Usage: purchase_crash_test.py PATH/TO/vimble-drive [RUNS]   (CI runs the default 12; try 300)
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from drive_client import DriveProcess

PACK = "id_iap_hc_value5"  # 1300 coins, the fifth cell's price button
PRICE_BUTTON = "POPUP_IAP/draggerY_2/btn_iap_price4"
CONFIRMATION = "popup_purchased_iap"
FRAMES_AFTER_PAYMENT = 30


class Game(DriveProcess):
    def __init__(self, drive, data_dir, seed=1):
        super().__init__([drive, "--platform", "AND", "--offline", "--stage", "360x780", "--seed", str(seed),
                          "--data-dir", data_dir])

    def quit(self):
        self.send(cmd="quit")
        self.proc.wait(timeout=10)


def to_price_button(game):
    """From launch to a payment in progress: the store's products, the shop, the price button."""
    game.send(cmd="advance", ms=700)
    game.send(cmd="billing_init", status=1)
    game.send(cmd="advance", ms=100)
    game.send(cmd="tap", path="BLOCK_HC_SC/BTN_iap")
    game.send(cmd="advance", ms=500)
    game.send(cmd="tap", path=PRICE_BUTTON)
    game.send(cmd="advance", ms=100)
    calls = [e["args"] for e in game.send(cmd="events")["events"] if e.get("call") == "billing.purchase"]
    assert calls == [["consumable", PACK, ""]], f"the price button asked billing for {calls}"


def pay(game):
    game.send(cmd="payment_result", status=1,
              purchase={"product": PACK, "token": "token-" + str(game.proc.pid), "type": "consumable"})


def frames_after_payment():
    """A frame at a time, each followed by a look for the confirmation."""
    line = json.dumps({"cmd": "advance", "ms": 17}) + "\n" + json.dumps({"cmd": "element", "path": CONFIRMATION})
    return "\n".join([line] * FRAMES_AFTER_PAYMENT) + "\n"


def answers_before_the_kill(output):
    """Every whole answer; the kill may have cut the last one short."""
    lines = output.splitlines()
    if lines and not output.endswith("\n"):
        lines.pop()
    return [json.loads(line) for line in lines]


def confirmation_seen(answers):
    return any(a.get("ok") and a.get("element", {}).get("name") == CONFIRMATION for a in answers)


def coins_on_disk(drive, data_dir):
    """What the next start finds: the game's own reading, the driver's `stores`, and sqlite3."""
    game = Game(drive, data_dir)
    game.send(cmd="advance", ms=700)  # the game opens its stores (and rolls back a cut-short save)
    stores = game.send(cmd="stores")
    record = game.send(cmd="state")["record"]
    game.quit()
    assert "problem" not in stores, f"the stores after the kill: {stores['problem']}"
    coins = stores["stores"]["FREEBAR_VALUES"]["SO_HARD_CURRENCY"]["value"]
    assert record["GLB_HARD_CURRENCY"] == coins, f"the game holds {record['GLB_HARD_CURRENCY']}, the disk {coins}"
    tool = subprocess.run(["sqlite3", "-readonly", os.path.join(data_dir, "stores.sqlite"),
                           "PRAGMA integrity_check; SELECT value FROM store_value "
                           "WHERE store = 'FREEBAR_VALUES' AND key = 'SO_HARD_CURRENCY'"],
                          capture_output=True, text=True, timeout=10)
    assert tool.stdout.split() == ["ok", str(coins)], f"sqlite3 read {tool.stdout!r} {tool.stderr!r}"
    return coins


def prepare(drive, folder):
    """A player past the first run who bought one pack: coins on disk that are not the defaults.
    Answers how long the purchase's delivery took, from the payment answer to the confirmation."""
    game = Game(drive, folder)
    game.send(cmd="advance", ms=700)
    game.send(cmd="tap", path="popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms")
    game.send(cmd="tap", path="popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso")
    game.send(cmd="advance", ms=1500)
    game.quit()
    game = Game(drive, folder)
    to_price_button(game)
    pay(game)
    started = time.monotonic()
    game.proc.stdin.write(frames_after_payment())
    game.proc.stdin.flush()
    took = None
    for _ in range(2 * FRAMES_AFTER_PAYMENT):
        if confirmation_seen([json.loads(game.proc.stdout.readline())]) and took is None:
            took = time.monotonic() - started
    assert took is not None, "the purchase was never confirmed"
    game.proc.stdin.close()  # ends the driver at once, without a deactivation
    game.proc.wait(timeout=10)
    return took


def main():
    drive = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 12
    if not shutil.which("sqlite3"):
        print("SKIP: sqlite3 is not installed")
        return 77
    work = tempfile.mkdtemp(prefix="vimble-purchase-crash-")
    try:
        template = os.path.join(work, "template")
        window = prepare(drive, template)
        old = coins_on_disk(drive, template)
        new = old + 1300
        chance = random.Random(20240611)
        tally = {"old": 0, "new": 0, "confirmed": 0, "cut short": 0}
        for run in range(runs):
            folder = os.path.join(work, f"run-{run}")
            shutil.copytree(template, folder)
            game = Game(drive, folder, seed=run + 1)
            to_price_button(game)
            pay(game)
            game.proc.stdin.write(frames_after_payment())
            game.proc.stdin.flush()
            # The kill lands anywhere from the payment answer to as long again after the confirmation.
            time.sleep(chance.uniform(0, 2 * window))
            game.proc.send_signal(signal.SIGKILL)
            game.proc.wait(timeout=10)
            answers = answers_before_the_kill(game.proc.stdout.read())
            seen = confirmation_seen(answers)
            if os.path.exists(os.path.join(folder, "stores.sqlite-journal")):
                tally["cut short"] += 1  # killed inside a save: the next start rolls it back
            coins = coins_on_disk(drive, folder)
            assert coins in (old, new), f"run {run}: {coins} coins on disk, neither {old} nor {new}"
            assert coins == new or not seen, f"run {run}: the confirmation showed with {coins} coins on disk"
            tally["new" if coins == new else "old"] += 1
            tally["confirmed"] += seen
            shutil.rmtree(folder)
        print(f"{runs} kills within {2 * window * 1000:.1f} ms of the payment answer: {tally['old']} with "
              f"the {old} coins of before, {tally['new']} with {new} ({tally['confirmed']} of them after the "
              f"confirmation showed), {tally['cut short']} inside a save")
        return 0
    except AssertionError as e:
        print("FAIL:", e)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
