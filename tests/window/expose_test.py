"""Suspended behind another window, the game shows its last frame again where that window uncovers
it, without running: the X server's copy of the uncovered part matches the game's screenshot, and
neither the clock nor the frames drawn move."""

import subprocess
import sys
import time

import control

control.need("xwd", "xlogo")
vimble, work = sys.argv[1:]
w = control.Window([vimble, "--control", "--stage", "540x960", "--log-input"], f"{work}/stderr.log")
cover = None
try:
    w.to_main_menu()
    wid = control.window_id()
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], timeout=10, stderr=subprocess.DEVNULL)
    w.wait_for("the window in front", lambda s: not s["window"]["suspended"])
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True,
                              text=True, check=True, timeout=10).stdout
    at = dict(line.split("=") for line in geometry.split())
    left, top = int(at["X"]), int(at["Y"])

    # A white window over the game's upper part takes the focus: the game suspends.
    cover = subprocess.Popen(["xlogo", "-geometry", f"300x300+{left + 100}+{top + 100}"])
    cid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "xlogo"],
                         capture_output=True, text=True, timeout=10).stdout.split()[0]
    subprocess.run(["xdotool", "windowmove", "--sync", cid, str(left + 100), str(top + 100)], timeout=10)
    subprocess.run(["xdotool", "windowactivate", "--sync", cid], timeout=10, stderr=subprocess.DEVNULL)
    away = w.wait_for("the suspension", lambda s: s["window"]["suspended"], seconds=10)
    covered = control.Picture.from_window(wid)

    # Dragged aside, it uncovers the game, which stays behind it and suspended.
    subprocess.run(["xdotool", "windowmove", "--sync", cid, "0", "0"], check=True, timeout=10)
    back = w.wait_for("the last frame shown again",
                      lambda s: s["window"]["frames_shown_again"] > away["window"]["frames_shown_again"])
    time.sleep(0.2)  # the X server's copy settles
    assert back["window"]["suspended"], "the game came back to the front"
    assert back["now"] == away["now"], f"the clock ran: {away['now']} -> {back['now']}"
    assert back["window"]["frames_drawn"] == away["window"]["frames_drawn"], "a frame was drawn"

    shot = f"{work}/last.png"
    w.send(cmd="screenshot", path=shot)
    game, window = control.Picture.from_png(shot), control.Picture.from_window(wid)
    points = [(x, y) for x in range(110, 390, 20) for y in range(110, 390, 20)]
    before = sum(control.colour_distance(covered.at(x, y), game.at(x, y)) for x, y in points) / len(points)
    after = sum(control.colour_distance(window.at(x, y), game.at(x, y)) for x, y in points) / len(points)
    assert before > 40, f"the cover hardly differs from the game ({before:.1f}): nothing is tested"
    assert after < 6, f"the uncovered part is off the last frame by {after:.1f} on average"
    print(f"uncovered while suspended: off the last frame by {after:.1f} (covered: {before:.1f})")
    w.quit()
except (control.Failure, AssertionError, IndexError) as e:
    control.give_up(w, e, f"{work}/stderr.log")
finally:
    if cover:
        cover.kill()
