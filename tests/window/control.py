"""Works the game's real window through `vimble --control`: one JSON command a line, one answer a line.

Used by the window scripts under a virtual X server. Waits are bounded polls of the game's own
answers, never fixed sleeps."""

import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

TERMS = "popup_terms_services_ftux"
ACCEPT = TERMS + "/popup_term_service_FTUX/btn_accept_terms"
AGREE = TERMS + "/popup_ads_consent_FTUX/btn_agree_ads_perso"
PLAY = "BTN_start_challenge"
BOX = "THUMB_woodbox_big_"  # the four boxes of the cross, 0 to 3


class Failure(Exception):
    pass


class Window:
    def __init__(self, argv, log_path, env=None):
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.log, text=True, env=env)
        self.lines = []  # what --log-input printed between the answers

    def send(self, **command):
        """One command; its answer, which must say ok unless `may_fail` is given."""
        may_fail = command.pop("may_fail", False)
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise Failure(f"the game ended before answering {command}")
            if line.startswith("{"):
                break
            self.lines.append(line.rstrip("\n"))
        answer = json.loads(line)
        if not may_fail and not answer.get("ok"):
            raise Failure(f"{command} was answered {answer}")
        return answer

    def state(self):
        return self.send(cmd="state")

    def wait_for(self, what, test, seconds=30):
        """Asks for the state until test(state) holds, for at most `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            state = self.state()
            if test(state):
                return state
            if time.monotonic() > deadline:
                raise Failure(f"never saw {what}; last state at {state['now']} ms")
            time.sleep(0.05)

    def to_main_menu(self):
        """Accepts the first run's terms and consent, and waits until PLAY stands still."""
        self.wait_for("the terms screen", lambda s: has(s, TERMS))
        self.send(cmd="tap", path=ACCEPT)
        self.send(cmd="tap", path=AGREE)
        self.wait_for("the main menu", lambda s: has(s, PLAY) and not has(s, TERMS))
        start = self.state()["now"]
        return self.wait_for("PLAY in place", lambda s: s["now"] > start + 1200)

    def next_frame(self):
        drawn = self.state()["window"]["frames_drawn"]
        self.wait_for("a frame", lambda s: s["window"]["frames_drawn"] > drawn, seconds=5)

    def answer_right(self, state):
        """One swipe through the boxes in the order of the answer, a frame at each box."""
        boxes = [e for e in state["elements"] if e["name"].startswith(BOX)]
        points, used = [], set()
        for ch in state["record"]["GLB_GOOD_ANSWER_STR"]:
            box = next(b for b in boxes if b["name"] not in used and b["texts"].get("tf_value_txt") == ch)
            used.add(box["name"])
            points.append(centre(box))
        self.send(cmd="press", x=points[0][0], y=points[0][1])
        for x, y in points[1:]:
            self.next_frame()
            self.send(cmd="move", x=x, y=y)
        self.next_frame()
        self.send(cmd="release", x=points[-1][0], y=points[-1][1])

    def play_to_finish(self):
        """From the main menu: PLAY, a good answer, three wrong ones, out of stars, and the finish
        popup in place."""
        self.send(cmd="tap", path=PLAY)
        state = self.wait_for("the question's boxes",
                              lambda s: sum(e["name"].startswith(BOX) for e in s["elements"]) == 4)
        self.answer_right(state)
        self.wait_for("the good answer scored", lambda s: s["record"]["GLB_SCORE_CHALLENGE"] == 15)
        for lost in range(3):
            state = self.wait_for("the boxes", lambda s: has(s, BOX + "0") and
                                  s["record"]["GLB_STAR_CHANCE"] == 3 - lost)
            # A tap on one box enters at most its own character: one that is not the whole answer.
            wrong = next(e for e in state["elements"] if e["name"].startswith(BOX) and
                         e["texts"].get("tf_value_txt") != state["record"]["GLB_GOOD_ANSWER_STR"])
            x, y = centre(wrong)
            self.send(cmd="press", x=x, y=y)
            # The box is entered by a frame under the finger: a slow machine may otherwise take
            # the press and the release in one frame, which enters nothing.
            self.next_frame()
            self.send(cmd="release", x=x, y=y)
        self.wait_for("the out-of-stars popup", lambda s: has(s, "POPUP_OUT_OF_STARS"))
        self.send(cmd="tap", path="POPUP_OUT_OF_STARS/UI_box/btn_quit")
        self.wait_for("the finish popup", lambda s: has(s, "POPUP_CHALLENGE_FINISH"))
        start = self.state()["now"]
        return self.wait_for("the finish popup in place", lambda s: s["now"] > start + 1200)

    def quit(self):
        self.send(cmd="quit")
        return self.process.wait(timeout=10)


def give_up(window, error, log_path):
    """Ends a scenario that failed: the game killed, the failure and the game's standard error
    printed, exit 1."""
    window.process.kill()
    print("FAIL:", error)
    print("\n".join(window.lines[-20:]))
    print(open(log_path).read())
    sys.exit(1)


def need(*tools):
    """Skips the scenario (exit 77) when a tool it uses is not installed."""
    for tool in tools:
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed")
            sys.exit(77)


def has(state, name):
    return any(e["name"] == name for e in state["elements"])


def element(state, name):
    return next(e for e in state["elements"] if e["name"] == name)


def centre(e):
    b = e["bounds"]
    return b["x"] + b["width"] / 2, b["y"] + b["height"] / 2


def window_id(seconds=20):
    """The game's visible window. Asked again until it shows: on a busy machine the window may not
    be mapped yet, and SDL may replace the first window it shows when it makes its renderer, so the
    newest one listed is the game's."""
    deadline = time.monotonic() + seconds * float(os.environ.get("VIMBLE_TIME_SCALE", "1"))
    while True:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vimble$"],
                             capture_output=True, text=True, timeout=10).stdout.split()
        if out:
            return out[-1]
        if time.monotonic() > deadline:
            raise Failure("no window named Vimble")
        time.sleep(0.1)


def cpu_seconds(pid):
    """User and system time the process has used so far, all its threads."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")




class Picture:
    """Pixels as (r, g, b), read from a PNG the game wrote or from the X server's own copy of a window."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def at(self, x, y):
        return self.rows[y][x]

    @staticmethod
    def from_png(path):
        data = open(path, "rb").read()
        assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
        pos, idat = 8, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                width, height, depth, colour = struct.unpack(">IIBB", body[:10])
                assert depth == 8 and colour in (2, 6), f"{path}: {depth}-bit colour type {colour}"
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        channels = 4 if colour == 6 else 3
        raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
        for y in range(height):
            kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = previous[i], previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + a) & 255
                elif kind == 2:
                    line[i] = (line[i] + b) & 255
                elif kind == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
            previous = line
        return Picture(width, height, rows)

    @staticmethod
    def from_window(wid):
        """What the X server holds for the window now (`xwd`), 24-bit true colour."""
        data = subprocess.run(["xwd", "-silent", "-id", wid], capture_output=True, check=True, timeout=10).stdout
        h = struct.unpack(">25I", data[:100])
        header, depth, width, height, byte_order, bpp, per_line = h[0], h[3], h[4], h[5], h[7], h[11], h[12]
        masks, colours = h[14:17], h[19]
        assert depth == 24 and bpp in (24, 32), f"an X visual of depth {depth}, {bpp} bits a pixel"
        pixels, size = data[header + 12 * colours:], bpp // 8
        order = "little" if byte_order == 0 else "big"
        rows = []
        for y in range(height):
            line = pixels[y * per_line:y * per_line + size * width]
            words = [int.from_bytes(line[i:i + size], order) for i in range(0, size * width, size)]
            rows.append([tuple((v & m) >> (m & -m).bit_length() - 1 for m in masks) for v in words])
        return Picture(width, height, rows)


def colour_distance(p, q):
    return max(abs(a - b) for a, b in zip(p, q))
