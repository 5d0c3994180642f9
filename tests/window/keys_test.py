"""The window's own keys and what it remembers: F11 and Alt+Enter toggle full screen, M mutes, the
arrows reach the game; the window's size and the mute are there again at the next start, from the
desktop preferences beside the stores."""

import json
import os
import subprocess
import sys

import control

vimble, work = sys.argv[1:]
prefs = os.path.join(os.environ["XDG_DATA_HOME"], "Norvane", "Vimble", "desktop.json")


def key(wid, name):
    subprocess.run(["xdotool", "key", "--window", wid, name], check=True, timeout=10)


def run(first):
    w = control.Window([vimble, "--control", "--log-input"], f"{work}/stderr.log")
    try:
        state = w.wait_for("the first frame", lambda s: s["window"]["frames_drawn"] > 0)
        wid = control.window_id()
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], timeout=10, stderr=subprocess.DEVNULL)
        if first:
            assert not state["window"]["muted"] and not state["window"]["fullscreen"], state["window"]
            w.wait_for("the window to be in front", lambda s: not s["window"]["suspended"])
            key(wid, "F11")
            # The 1280 x 1100 screen is wider than the game: the stage is its centred column.
            w.wait_for("full screen", lambda s: s["window"]["fullscreen"] and s["screen"]["width"] == 1280
                       and s["stage"] == {"width": 620, "height": 1100} and s["screen"]["column_x"] == 330)
            key(wid, "alt+Return")
            w.wait_for("the window again", lambda s: not s["window"]["fullscreen"])
            key(wid, "m")
            w.wait_for("the mute", lambda s: s["window"]["muted"])
            key(wid, "Left")
            w.wait_for("the arrow logged", lambda s: "key left" in w.lines)
            subprocess.run(["xdotool", "windowsize", "--sync", wid, "450", "800"], check=True, timeout=10)
            w.wait_for("the new size", lambda s: s["stage"] == {"width": 450, "height": 800})
            w.process.stdin.close()  # the end of input closes the window as its close button does
            assert w.process.wait(timeout=10) == 0
            saved = json.load(open(prefs))
            assert saved["muted"] and not saved["fullscreen"], saved
            assert (saved["window"]["width"], saved["window"]["height"]) == (450, 800), saved
        else:
            assert state["window"]["muted"], "the mute was forgotten"
            assert state["stage"] == {"width": 450, "height": 800}, state["stage"]
            w.quit()
    except (control.Failure, AssertionError) as e:
        w.process.kill()
        print("FAIL:", e)
        print("\n".join(w.lines[-20:]))
        print(open(f"{work}/stderr.log").read())
        sys.exit(1)


run(first=True)
run(first=False)
print("F11, Alt+Enter, M and the arrows answered; size and mute remembered")
