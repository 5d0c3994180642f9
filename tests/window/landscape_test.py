"""A window wider than the game frames it: the stage is the centred column, the sides show the
dimmed plank wall (on the X server's own copy of the window, as the game's screenshot shows it),
a real click on a side reaches nothing, and one on PLAY in the column starts the challenge."""

import subprocess
import sys

import control

control.need("xwd")
vimble, work = sys.argv[1:]
w = control.Window([vimble, "--control", "--stage", "1000x600", "--log-input"], f"{work}/stderr.log")
try:
    state = w.to_main_menu()
    assert state["screen"] == {"width": 1000, "height": 600, "column_x": 331}, state["screen"]
    assert state["stage"] == {"width": 338, "height": 600}, state["stage"]
    wid = control.window_id()
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], timeout=10, stderr=subprocess.DEVNULL)
    w.wait_for("the window in front", lambda s: not s["window"]["suspended"])

    shot = f"{work}/framed.png"
    w.send(cmd="screenshot", path=shot)
    game, window = control.Picture.from_png(shot), control.Picture.from_window(wid)
    assert (window.width, window.height) == (1000, 600), (window.width, window.height)
    for x in (5, 150, 320, 680, 850, 995):
        for y in (20, 300, 590):
            r, g, b = window.at(x, y)
            assert 12 < r < 140 and r > b, f"the side at {x},{y} is {(r, g, b)}, not dimmed wood"
            assert control.colour_distance(window.at(x, y), game.at(x, y)) <= 3, \
                f"at {x},{y} the window shows {window.at(x, y)}, the screenshot {game.at(x, y)}"

    px, py = control.centre(control.element(state, control.PLAY))
    assert 331 < px < 669, f"PLAY at {px} is not in the column"
    for x in (40, 320, 680, 960):  # on the sides, level with PLAY
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(int(py)), "click", "1"],
                       check=True, timeout=10)
        w.next_frame()
        w.next_frame()
    assert not control.has(w.state(), "POPUP_STARTING_BLOCK"), "a click on a side started the challenge"
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(int(px)), str(int(py)), "click", "1"],
                   check=True, timeout=10)
    w.wait_for("the countdown", lambda s: control.has(s, "POPUP_STARTING_BLOCK"), seconds=10)
    print(f"framed at 1000 x 600: column 338 wide at 331, PLAY at {px:.0f},{py:.0f}")
    w.quit()
except (control.Failure, AssertionError) as e:
    control.give_up(w, e, f"{work}/stderr.log")
