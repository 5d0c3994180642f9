"""A challenge played by real touches on Wayland: a headless weston on a portrait output, with the
test plugin built by `scripts/setup --wayland`, runs the game's window (full screen, as on a
phone); fingers put down on the compositor's test seat accept the terms and the consent, press
PLAY, swipe a right answer (a second finger put down mid-swipe changes nothing) and tap a wrong one.
The score, the stars and the judged answers are read through `--control`.

The plugin's seat matters beyond the fingers: SDL 2.26 crashes in Wayland_InitMouse on a compositor
that offers no input seat at all, as a bare headless weston does.

usage: touch_test.py GAME WESTON_TEST_DIR   (the folder with test-plugin.so and weston-test.xml)"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
import control  # noqa: E402
from control import AGREE, ACCEPT, BOX, PLAY, TERMS, centre, element, has  # noqa: E402
from weston_touch import DOWN, MOTION, UP, WestonTest  # noqa: E402

WIDTH, HEIGHT = 360, 720  # a phone's portrait screen
SOCKET = "vimble-touch"


def skip(why):
    print("SKIP:", why)
    sys.exit(77)


def start_weston(plugin, runtime, log):
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--width={WIDTH}", f"--height={HEIGHT}",
         f"--socket={SOCKET}", f"--modules={plugin}", "--idle-time=0", "--no-config", f"--log={log}"],
        env={**os.environ, "XDG_RUNTIME_DIR": runtime}, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    path = os.path.join(runtime, SOCKET)
    deadline = time.monotonic() + 30
    while not os.path.exists(path):
        if weston.poll() is not None or time.monotonic() > deadline:
            weston.kill()
            raise control.Failure("weston did not start: " + open(log).read())
        time.sleep(0.05)
    return weston, path


class Fingers:
    """Touches on the game's window, which fills the output from its top-left corner."""

    def __init__(self, seat, window):
        self.seat, self.window = seat, window

    def down(self, point, finger=0):
        self.seat.touch(DOWN, finger, *point)
        self.window.next_frame()

    def move(self, point, finger=0):
        self.seat.touch(MOTION, finger, *point)
        self.window.next_frame()

    def up(self, finger=0):
        self.seat.touch(UP, finger, 0, 0)
        self.window.next_frame()

    def tap(self, state, path):
        name, _, part = path.partition("/")
        bounds = self.window.send(cmd="element", path=path)["element"]["bounds"] if part else element(state, name)["bounds"]
        self.down((bounds["x"] + bounds["width"] / 2, bounds["y"] + bounds["height"] / 2))
        self.up()


def boxes_by_character(state):
    return [(b["texts"].get("tf_value_txt"), centre(b)) for b in state["elements"] if b["name"].startswith(BOX)]


def play(window, fingers):
    state = window.wait_for("the terms screen", lambda s: has(s, TERMS))
    assert state["stage"] == {"width": WIDTH, "height": HEIGHT}, f"the stage is {state['stage']}, {state['window']}"
    assert state["window"]["fullscreen"], "the game did not start full screen on a portrait screen"
    fingers.tap(state, ACCEPT)
    fingers.tap(window.state(), AGREE)
    window.wait_for("the main menu", lambda s: has(s, PLAY) and not has(s, TERMS))
    start = window.state()["now"]
    state = window.wait_for("PLAY in place", lambda s: s["now"] > start + 1200)
    window.send(cmd="events")  # what came before the challenge
    fingers.tap(state, PLAY)
    state = window.wait_for("the question's boxes", lambda s: sum(e["name"].startswith(BOX) for e in s["elements"]) == 4)
    time.sleep(0.3)  # the boxes pop into place

    # The right answer by one swipe, a second finger pressing another box on the way.
    answer = state["record"]["GLB_GOOD_ANSWER_STR"]
    boxes = boxes_by_character(state)
    path = []
    for ch in answer:
        at = next(i for i, (c, _) in enumerate(boxes) if c == ch)
        path.append(boxes.pop(at)[1])
    # The second finger lands on a box the swipe has not entered: were it taken, the entry would
    # hold that box's character out of turn.
    other = boxes[0][1] if boxes else path[-1]
    fingers.down(path[0])
    fingers.down(other, finger=1)
    fingers.up(finger=1)
    for point in path[1:]:
        fingers.move(point)
    fingers.up()
    state = window.wait_for("the right answer scored", lambda s: s["record"]["GLB_SCORE_CHALLENGE"] == 15)

    # A wrong answer: a tap on one box whose character is not the whole answer.
    state = window.wait_for("the next question's boxes", lambda s: has(s, BOX + "0") and
                            s["record"]["GLB_GOOD_ANSWER_STR"] != "" and s["now"] > state["now"] + 800)
    right = state["record"]["GLB_GOOD_ANSWER_STR"]
    wrong = next(point for ch, point in boxes_by_character(state) if ch != right)
    fingers.down(wrong)
    fingers.up()
    state = window.wait_for("a star lost", lambda s: s["record"]["GLB_STAR_CHANCE"] == 2)
    assert state["record"]["GLB_SCORE_CHALLENGE"] == 15, state["record"]["GLB_SCORE_CHALLENGE"]

    judged = [(e["entry"], e["good"]) for e in window.send(cmd="events")["events"] if e["type"] == "answer"]
    assert judged[0] == (answer, True), f"the swipe was judged {judged[0]}, not {answer!r} and good"
    assert len(judged) == 2 and not judged[1][1], f"the answers judged were {judged}"
    print(f"by touch: terms, consent, PLAY, {answer!r} swiped (a second finger on the way), "
          f"a wrong tap: score {state['record']['GLB_SCORE_CHALLENGE']}, {state['record']['GLB_STAR_CHANCE']} stars")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game, plugin_dir = sys.argv[1:]
    if os.environ.get("VIMBLE_TOUCH_ON_DEMAND") and not os.environ.get("VIMBLE_TOUCH"):
        skip("under the emulator on demand only: VIMBLE_TOUCH=1 ctest --preset arm64 -R wayland_touch")
    plugin = os.path.join(plugin_dir, "test-plugin.so")
    if not shutil.which("weston"):
        skip("weston is not installed (scripts/setup --wayland)")
    if not os.path.exists(plugin):
        skip(f"no weston test plugin in {plugin_dir} (scripts/setup --wayland)")
    work = tempfile.mkdtemp(prefix="vimble-touch-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    weston, path = start_weston(plugin, runtime, os.path.join(work, "weston.log"))
    window = None
    try:
        seat = WestonTest(path, os.path.join(plugin_dir, "weston-test.xml"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "SDL_VIDEODRIVER")}
        env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET, SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(work, "data"))
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        window = control.Window([game, "--control"], os.path.join(work, "game.log"), env=env)
        play(window, Fingers(seat, window))
        window.quit()
    except (control.Failure, AssertionError) as e:
        print("FAIL:", e)
        print(open(os.path.join(work, "game.log")).read())
        if window:
            window.process.kill()
        sys.exit(1)
    finally:
        weston.terminate()
        weston.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
