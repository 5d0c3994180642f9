"""A second start on the same save folder, as the menu entry makes it: it exits 1 with its one line,
and the running game's window, minimised, comes back to the front and the game resumes. The
window's class is the one the desktop entry names, so docks group the window with its launcher."""

import configparser
import os
import subprocess
import sys

import control

vimble, work = sys.argv[1:]
entry = configparser.ConfigParser(interpolation=None)
entry.read(os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "com.norvane.Vimble.desktop"))
wm_class = entry["Desktop Entry"]["StartupWMClass"]

w = control.Window([vimble, "--control", "--stage", "270x480", "--log-input"], f"{work}/stderr.log")
try:
    w.wait_for("the first frame", lambda s: s["window"]["frames_drawn"] > 0)
    wid = control.window_id()
    shown = subprocess.run(["xprop", "-id", wid, "WM_CLASS"], capture_output=True, text=True, timeout=10).stdout
    assert f'"{wm_class}", "{wm_class}"' in shown, f"the window's class is {shown.strip()}, the entry's {wm_class}"
    found = subprocess.run(["xdotool", "search", "--class", f"^{wm_class}$"], capture_output=True, text=True,
                           timeout=10).stdout.split()
    assert wid in found, f"xdotool finds no window of class {wm_class}: {found}"

    subprocess.run(["xdotool", "windowminimize", "--sync", wid], check=True, timeout=10)
    w.wait_for("the suspension", lambda s: s["window"]["suspended"], seconds=10)

    second = subprocess.run([vimble, "--stage", "270x480"], capture_output=True, text=True, timeout=30)
    lines = second.stderr.splitlines()
    assert second.returncode == 1, f"the second start exited {second.returncode}: {second.stderr}"
    assert len(lines) == 1 and "already running" in lines[0], f"the second start said: {second.stderr}"

    w.wait_for("the game back in front", lambda s: not s["window"]["suspended"], seconds=10)
    active = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, timeout=10).stdout
    assert active.strip() == wid, f"the active window is {active.strip()}, the game's is {wid}"
    assert "raise" in w.lines, "the game never heard the second start"
    print(f"second start: exit 1, \"{lines[0]}\"; the window came back in front; class {wm_class}")
    w.quit()
except (control.Failure, AssertionError) as e:
    control.give_up(w, e, f"{work}/stderr.log")
