#!/usr/bin/env python3
"""A coin pack bought with the save folder full, the driver killed at every step of its delivery.

The save folder is a 64 KiB tmpfs (in a mount namespace of the test's own, `unshare -rm`) holding a
player past the first run, filled to the last byte; the simulated store keeps its side of the
purchase in a ledger on the ordinary disk, as a store's servers would. The driver, as an Android
build, buys the 1300-coin pack and is killed with SIGKILL after 0, 1, 2 or 3 frames of the delivery:
before the game hears of the payment, once it tried to save the coins (the store not told to
consume yet), once the store took the consume, and later. While the disk is full the game must
neither confirm nor consume, and its band must say the purchase could not be saved. Then the
space is freed and the game started again: billing's start hands the purchase back and it is
delivered, so the player has the pack's coins exactly once, on disk, with no token and no
unconsumed purchase left. The same kills with room on the disk check that a purchase saved but
not consumed before the kill is not paid twice.

Usage: purchase_full_disk_test.py PATH/TO/vimble-drive
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from drive_client import DriveProcess
from purchase_crash_test import CONFIRMATION, PACK, to_price_button

DISK_BYTES = 64 * 1024
KILL_AFTER_FRAMES = range(4)
NOT_SAVED = "The purchase could not be saved"
INSIDE = "VIMBLE_PURCHASE_FULL_DISK_INSIDE"


class Game(DriveProcess):
    def __init__(self, drive, data_dir, ledger):
        super().__init__([drive, "--platform", "AND", "--offline", "--stage", "360x780", "--data-dir", data_dir,
                          "--store-ledger", ledger])

    def quit(self):
        self.send(cmd="quit")
        self.proc.wait(timeout=10)

    def shows(self, name):
        return any(e["name"] == name for e in self.state()["elements"])

    def band(self):
        band = next((e for e in self.state()["elements"] if e["name"] == "Tracing_module"), None)
        return band["texts"].get("tracing") if band else None


def first_run(drive, folder, ledger):
    game = Game(drive, folder, ledger)
    game.advance(700)
    game.tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms")
    game.tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso")
    game.advance(1500)
    coins = game.state()["record"]["GLB_HARD_CURRENCY"]
    game.quit()
    return coins


def fill(disk):
    """Writes zeros until the disk takes no more."""
    with open(os.path.join(disk, "filler"), "wb", buffering=0) as f:
        try:
            while True:
                f.write(b"\0" * 512)
        except OSError:
            pass


def unconsumed(ledger):
    if not os.path.exists(ledger):
        return []
    with open(ledger) as f:
        return json.load(f)["unconsumed"]


def on_disk(save):
    """sqlite3's reading of the file: its check, the coins and the purchase tokens kept."""
    done = subprocess.run(["sqlite3", "-readonly", os.path.join(save, "stores.sqlite"),
                           "PRAGMA integrity_check; SELECT value FROM store_value WHERE store = 'FREEBAR_VALUES' "
                           "AND key = 'SO_HARD_CURRENCY'; SELECT count(*) FROM store_value WHERE store = "
                           "'IAP_DELIVERED'"], capture_output=True, text=True, timeout=10)
    return done.stdout.split()


def start_with_billing(drive, save, ledger):
    """The next start: billing answers and hands back what the store was not told to consume."""
    game = Game(drive, save, ledger)
    game.advance(700)
    game.send(cmd="billing_init", status=1)
    game.advance(100)
    return game


def kill_during_delivery(drive, template, disk, ledger, frames, full, old):
    """One purchase killed after `frames` frames; answers whether the next start confirmed it."""
    save = os.path.join(disk, "save")
    shutil.rmtree(save, ignore_errors=True)
    shutil.copytree(template, save)
    if os.path.exists(ledger):
        os.remove(ledger)
    if full:
        fill(disk)
    where = f"{'full' if full else 'room'}, killed after {frames} frames"

    game = Game(drive, save, ledger)
    to_price_button(game)
    game.send(cmd="payment_result", status=1, purchase={"product": PACK, "token": f"t{frames}", "type": "consumable"})
    for _ in range(frames):
        game.advance(1)  # one frame
    if frames >= 1:
        assert game.shows(CONFIRMATION) != full, f"{where}: the confirmation {'showed' if full else 'is missing'}"
        if full:
            assert game.band() == NOT_SAVED, f"{where}: the band says {game.band()!r}"
            consumes = [e for e in game.send(cmd="events")["events"] if e.get("call") == "billing.consume"]
            assert not consumes, f"{where}: consumed on a full disk"
    game.proc.send_signal(signal.SIGKILL)
    game.proc.wait(timeout=10)
    if full:
        os.remove(os.path.join(disk, "filler"))

    game = start_with_billing(drive, save, ledger)
    coins = game.state()["record"]["GLB_HARD_CURRENCY"]
    delivered_again = game.shows(CONFIRMATION)
    game.quit()
    assert coins == old + 1300, f"{where}: {coins} coins after the next start, not {old + 1300}"
    assert on_disk(save) == ["ok", str(old + 1300), "0"], f"{where}: the disk holds {on_disk(save)}"
    assert unconsumed(ledger) == [], f"{where}: the store still holds {unconsumed(ledger)}"
    game = start_with_billing(drive, save, ledger)
    again = game.state()["record"]["GLB_HARD_CURRENCY"]
    game.quit()
    assert again == old + 1300, f"{where}: {again} coins a start later: paid twice"
    return delivered_again


def main():
    drive = os.path.abspath(sys.argv[1])
    if not shutil.which("sqlite3"):
        print("SKIP: sqlite3 is not installed")
        return 77
    if not os.environ.get(INSIDE):
        if not shutil.which("unshare") or subprocess.run(["unshare", "-rm", "true"]).returncode != 0:
            print("SKIP: no mount namespace for a small save folder")
            return 77
        return subprocess.run(["unshare", "-rm", sys.executable, os.path.abspath(__file__), drive],
                              env=dict(os.environ, **{INSIDE: "1"})).returncode
    work = tempfile.mkdtemp(prefix="vimble-full-disk-")
    disk = os.path.join(work, "disk")
    os.makedirs(disk)
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DISK_BYTES}", "vimble-saves", disk], check=True)
        template = os.path.join(work, "template")
        old = first_run(drive, template, os.path.join(work, "first-ledger.json"))
        tally = []
        for full in (True, False):
            for frames in KILL_AFTER_FRAMES:
                ledger = os.path.join(work, "ledger.json")
                confirmed = kill_during_delivery(drive, template, disk, ledger, frames, full, old)
                tally.append(f"{'full' if full else 'room'} {frames}: {'confirmed at the restart' if confirmed else 'confirmed before the kill'}")
        print(f"{len(tally)} kills (disk, frames of the delivery: the next start), each leaving the pack's "
              f"coins once ({old + 1300}): " + "; ".join(tally))
        return 0
    except AssertionError as e:
        print("FAIL:", e)
        return 1
    finally:
        subprocess.run(["umount", disk])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
