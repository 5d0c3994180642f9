"""The saved game across restarts of the real window: a first run plays a challenge (a good answer,
so the best score and the experience change), goes back to the menu, is minimised and restored,
and is closed by the window manager; later runs end on SIGTERM, on SIGINT (with SDL's
signal handlers switched off in the environment, which the game overrides), and on SIGTERM with
more signals landing while it saves. Every new start shows the coins, best score, experience and
time played the last one saved, and each run's session adds its rounded seconds to the total."""

import os
import shutil
import signal
import subprocess
import sys
import time

import control

vimble, work = sys.argv[1:]
# As from a terminal: the games start with SIGINT at its default, even where this script was started
# with it ignored (a background job), which the game would keep.
signal.signal(signal.SIGINT, signal.default_int_handler)
for tool in ("sqlite3", "wmctrl"):
    if not shutil.which(tool):
        print(f"SKIP: {tool} is not installed")
        sys.exit(77)
stores_file = os.path.join(os.environ["XDG_DATA_HOME"], "Norvane", "Vimble", "stores.sqlite")
runs = 0


def start(**env):
    global runs
    runs += 1
    return control.Window([vimble, "--control", "--stage", "360x640", "--log-input"],
                          f"{work}/stderr-{runs}.log", env=dict(os.environ, **env))


def saved():
    """What the stores on disk hold of the player's progress, read by the sqlite3 tool."""
    rows = subprocess.run(["sqlite3", "-readonly", "-separator", " ", stores_file,
                           "SELECT store, key, value FROM store_value WHERE type IN ('integer', 'date')"],
                          capture_output=True, text=True, check=True, timeout=10).stdout.split("\n")
    s = {tuple(r.split(" ")[:2]): r.split(" ", 2)[2] for r in rows if r}
    value = lambda store, key: int(s[(store, key)])
    return {"coins": value("FREEBAR_VALUES", "SO_HARD_CURRENCY"),
            "best": value("SO_STATS", "best_score_challenge"),
            "xp": value("SO_STATS", "level_xp_amount"),
            "level": value("SO_STATS", "level_general_level_player"),
            "total": value("SO_CORE_DATES", "SO_TOTAL_TIME_PLAYED"),
            "start": value("SO_CORE_DATES", "START_SESSION_DATE"),
            "end": value("SO_CORE_DATES", "END_SESSION_DATE")}


def progress(record):
    return {"coins": record["GLB_HARD_CURRENCY"], "best": record["GLB_BEST_SCORE_CHALLENGE"],
            "xp": record["GLB_XP_AMOUNT"], "level": record["GLB_GENERAL_LEVEL_PLAYER"],
            "total": record["GLB_TOTAL_TIME_PLAYED"]}


def seconds(start_ms, end_ms):
    """A session's whole seconds, halves rounded up, as the game counts them."""
    return (end_ms - start_ms + 500) // 1000


def play_challenge(w):
    """A challenge with one good answer, and back to the menu from its finish popup."""
    w.play_to_finish()
    w.send(cmd="tap", path="POPUP_CHALLENGE_FINISH/UI_box/btn_quit")
    return w.wait_for("the main menu again",
                      lambda s: control.has(s, control.PLAY) and not control.has(s, "BLACK_BOARD"))


def play_a_while(w, ms=1200):
    """Lets the session last long enough to add whole seconds (the window keeps its own time)."""
    start = w.state()["now"]
    w.wait_for(f"{ms} ms of play", lambda s: s["now"] >= start + ms)


def restarted(expected, label, **env):
    """A new start on the same folder: the main menu shows what the last run saved."""
    w = start(**env)
    state = w.wait_for("the main menu", lambda s: control.has(s, control.PLAY))
    found = progress(state["record"])
    assert found == expected, f"after {label} the game came back with {found}, not {expected}"
    return w, state["record"]["GLB_START_SESSION_DATE"]


def check_session(w, before, session_start, label, asked_ms):
    """The run just ended saved its session, and only that, onto the total."""
    try:
        rc = w.process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise AssertionError(f"{label}: the game still runs 15 s after")
    assert rc == 0, f"{label}: vimble exited {rc}"
    notices = [l for l in w.lines + w.process.stdout.read().splitlines() if l.startswith("app deactivate")]
    assert notices == ["app deactivate (closing)"], f"{label}: deactivations {notices}"
    after = saved()
    assert after["start"] == session_start, f"{label}: the session saved began at {after['start']}, not {session_start}"
    # The game's date follows the wall clock (asked_ms: when the close was asked for), however long
    # the start took (seconds on a slow phone).
    assert after["end"] >= asked_ms - 1000, f"{label}: the session ended at {after['end']}, {asked_ms - after['end']:.0f} ms before the close"
    added = seconds(after["start"], after["end"])
    assert added >= 1, f"{label}: a session of {after['end'] - after['start']} ms added nothing"
    assert after["total"] == before["total"] + added, f"{label}: total {before['total']} + {added} s saved as {after['total']}"
    for key in ("coins", "best", "xp", "level"):
        assert after[key] == before[key], f"{label}: {key} saved as {after[key]}, not {before[key]}"
    print(f"{label}: exit 0, {added} s added, {after['total']} s played")
    return {k: after[k] for k in ("coins", "best", "xp", "level", "total")}


def sigterm_then_more(w):
    """SIGTERM, then SIGINT and SIGTERM again from the moment the game says it is closing."""
    w.process.send_signal(signal.SIGTERM)
    while True:
        line = w.process.stdout.readline()
        if not line:
            return
        w.lines.append(line.rstrip("\n"))
        if line.startswith("app deactivate"):
            break
    # Signals every millisecond until the process is gone: through the saves and the teardown.
    deadline = time.monotonic() + 10
    while w.process.poll() is None and time.monotonic() < deadline:
        w.process.send_signal(signal.SIGINT if int(time.monotonic() * 1000) % 2 else signal.SIGTERM)
        time.sleep(0.001)


w = None
try:
    # 1. The first run: terms, a challenge, minimise and restore, then the window manager's close.
    w = start()
    w.to_main_menu()
    record = play_challenge(w)["record"]
    played = progress(record)
    assert played["best"] == 15 and played["xp"] > 1, f"the challenge left {played}"
    wid = control.window_id()
    subprocess.run(["xdotool", "windowminimize", "--sync", wid], check=True, timeout=10)
    away = w.wait_for("the suspension", lambda s: s["window"]["suspended"], seconds=10)
    on_disk = saved()
    stores = w.send(cmd="stores")  # the driver's reading of the same file agrees
    assert stores["stores"]["FREEBAR_VALUES"]["SO_HARD_CURRENCY"]["value"] == on_disk["coins"], stores
    assert progress(away["record"]) == {k: on_disk[k] for k in played}, "minimised, the game did not save"
    assert on_disk["total"] >= 1, f"the first session saved {on_disk['total']} s"
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], timeout=10, stderr=subprocess.DEVNULL)
    back = w.wait_for("the return", lambda s: not s["window"]["suspended"], seconds=10)
    session_start = back["record"]["GLB_START_SESSION_DATE"]
    assert session_start >= on_disk["end"], "the session after the restore began before the minimise"
    play_a_while(w)
    w.lines.clear()
    # The window manager's close (_NET_CLOSE_WINDOW), which asks the window as its close button does.
    asked_ms = time.time() * 1000
    subprocess.run(["wmctrl", "-i", "-c", wid], check=True, timeout=10)
    expected = check_session(w, {**played, "total": on_disk["total"]}, session_start, "closed by the window manager",
                             asked_ms)

    # 2-4. Signals end the later runs; each start shows what the last run saved.
    endings = [("SIGTERM", {}, lambda w: w.process.send_signal(signal.SIGTERM)),
               ("SIGINT", {"SDL_NO_SIGNAL_HANDLERS": "1"}, lambda w: w.process.send_signal(signal.SIGINT)),
               ("SIGTERM with more signals while saving", {}, sigterm_then_more)]
    for label, env, end in endings:
        w, session_start = restarted(expected, "the last run", **env)
        play_a_while(w)
        w.lines.clear()
        asked_ms = time.time() * 1000
        end(w)
        expected = check_session(w, expected, session_start, label, asked_ms)
    w, _ = restarted(expected, "the signals")
    w.quit()
except (control.Failure, AssertionError, subprocess.TimeoutExpired) as e:
    if w:
        w.process.kill()
        print("\n".join(w.lines[-20:]))
    print("FAIL:", e)
    for n in range(1, runs + 1):
        text = open(f"{work}/stderr-{n}.log").read()
        if text:
            print(f"--- run {n} said:\n{text}")
    sys.exit(1)
