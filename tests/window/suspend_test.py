"""Minimised during a question, the game stands still: no frame is drawn, the clock, the question
timer and the stars keep their values, the process sleeps, and everything goes on after a restore,
with the deactivation before the suspension and the activation after the return; the date, which
follows the world, has moved on by the time away."""

import os
import subprocess
import sys
import time

import control

AWAY_SECONDS = 3  # long enough to lose the question's last seconds if the timer ran on

vimble, work = sys.argv[1:]
w = control.Window([vimble, "--control", "--stage", "540x960", "--log-input"], f"{work}/stderr.log")
try:
    w.to_main_menu()
    w.send(cmd="tap", path=control.PLAY)
    w.wait_for("the question's boxes", lambda s: control.has(s, "THUMB_woodbox_big_3"))
    wid = control.window_id()

    subprocess.run(["xdotool", "windowminimize", "--sync", wid], check=True, timeout=10)
    away = w.wait_for("the suspension", lambda s: s["window"]["suspended"], seconds=10)
    record = away["record"]
    cpu_start, wall_start = control.cpu_seconds(w.process.pid), time.monotonic()
    for _ in range(2):  # the game answers while it sleeps, and nothing moves
        time.sleep(AWAY_SECONDS / 2)
        cpu = control.cpu_seconds(w.process.pid) - cpu_start
        wall = time.monotonic() - wall_start
        s = w.state()
        assert s["now"] == away["now"], f"the clock ran on while minimised: {away['now']} -> {s['now']}"
        assert s["window"]["frames_drawn"] == away["window"]["frames_drawn"], "a frame was drawn while minimised"
    # The emulator's own upkeep costs CPU while the game sleeps: its share scales as its time limits.
    share = 0.02 * float(os.environ.get("VIMBLE_TIME_SCALE", "1"))
    assert cpu < share * wall, f"minimised, the game used {cpu:.3f} s of CPU in {wall:.1f} s"

    subprocess.run(["xdotool", "windowactivate", "--sync", wid], timeout=10, stderr=subprocess.DEVNULL)
    back = w.wait_for("the return", lambda s: not s["window"]["suspended"], seconds=10)
    assert back["now"] - away["now"] < 1000, f"the clock jumped from {away['now']} to {back['now']}"
    for field in ("GLB_STAR_CHANCE", "GLB_SCORE_CHALLENGE"):
        assert back["record"][field] == record[field], f"{field}: {record[field]} -> {back['record'][field]}"
    timer = back["record"]["GLB_CHRONO_TIME_LEFT"]
    assert record["GLB_CHRONO_TIME_LEFT"] - timer <= 1, f"the timer went from {record['GLB_CHRONO_TIME_LEFT']} to {timer}"
    # The date follows the world: the session that opens on return starts after the time away.
    gap = back["record"]["GLB_START_SESSION_DATE"] - record["GLB_END_SESSION_DATE"]
    assert gap >= 1000 * AWAY_SECONDS - 100, f"the new session starts {gap} ms after the last one ended"
    assert abs(back["record"]["GLB_START_SESSION_DATE"] - time.time() * 1000) < 5000, "the date is not today's"
    w.wait_for("frames drawn again", lambda s: s["window"]["frames_drawn"] > away["window"]["frames_drawn"])

    order = [l for l in w.lines if l in ("app deactivate", "suspend", "app activate") or l.startswith("resume")]
    assert [l.split()[0] for l in order] == ["app", "suspend", "resume", "app"], order
    assert order[0] == "app deactivate" and order[3] == "app activate", order
    print(f"minimised {wall:.1f} s: clock at {away['now']} ms, timer {timer}, "
          f"stars {record['GLB_STAR_CHANCE']}, CPU {100 * cpu / wall:.2f} %")
    w.quit()
except (control.Failure, AssertionError) as e:
    control.give_up(w, e, f"{work}/stderr.log")
