"""The whole bench game played in the real window through `vimble --control`, at 1080 x 1920 on the
display it finds (scripts/bench starts a virtual one with a window manager when there is none).
The window runs on its own wall clock, so the play-through's advances are waits here. Prints one
JSON object: the idle main menu's CPU, the frames over 16.7 ms, the worst frame, the first frame
of a warm start, the peak resident memory and the presenter the window chose.

Usage: python3 bench/window_play.py VIMBLE [--trace FILE] [--presenter NAME]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_through  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STAGE = (1080, 1920)
BUDGET_MS = 1000 / 60
IDLE_S = 5


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class WindowGame(play_through.Game):
    """The window answers the driver's commands; its clock runs by itself, so advancing is waiting."""

    def __init__(self, argv, env):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
        self.error = RuntimeError

    def advance(self, ms):
        time.sleep(ms / 1000)
        return self.state()

    def send(self, **command):
        if command.get("cmd") == "settle":  # the probes answer on the window's own clock
            time.sleep(0.5)
            return {"ok": True}
        return super().send(**command)

    def quit(self):
        self.proc.stdin.close()  # the end of input closes the window as its close button does
        self.proc.wait(timeout=60)
        self.proc.stdout.close()


class WindowPlayThrough(play_through.PlayThrough):
    """The bench game less what only a script can answer in the driver: in the window the simulated
    phone's store sheet and video wait for a player's press, so the shop is opened, flung and
    closed, and the challenge ends on its quit button."""

    def shop(self):
        g = self.game
        g.tap("BLOCK_HC_SC/BTN_iap")
        g.advance(1500)
        x, y = play_through.centre(play_through.element(g.state(), "POPUP_IAP"))
        g.send(cmd="press", x=x, y=y + 150)
        for dy in range(0, 300, 60):
            g.send(cmd="move", x=x, y=y + 150 - dy)
            g.advance(17)
        g.send(cmd="release", x=x, y=y - 150)
        g.advance(1500)
        g.tap("POPUP_IAP/Btn_collection_Close")
        g.advance(1500)

    def challenge(self):
        g = self.game
        g.tap("BTN_start_challenge")
        g.advance(3000)
        for answer in (True, True, True, False, False, False):
            x, y = self.swipe(g.state(), answer=answer)
            g.send(cmd="release", x=x, y=y)
            g.advance(1200)
        g.advance(800)
        g.tap("POPUP_OUT_OF_STARS/UI_box/btn_quit")
        g.advance(1500)
        g.tap("POPUP_CHALLENGE_FINISH/UI_box/btn_quit")
        g.advance(1500)


def play(vimble, trace_file, options):
    with tempfile.TemporaryDirectory() as folder:
        network = play_through.LoopbackNetwork(folder, os.path.join(ROOT, "art", "settings.json"))
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(folder, "data"))
        argv = [vimble, "--control", "--platform", "AND", "--stage", f"{STAGE[0]}x{STAGE[1]}", "--settings",
                network.settings, *options]
        # A first start warms the caches (the GL driver, the fonts, the art): the second is timed.
        warm = os.path.join(folder, "warm.jsonl")
        warm_env = dict(env, XDG_DATA_HOME=os.path.join(folder, "warm"))
        subprocess.run([vimble, "--frames", "30", "--frame-trace", warm, *argv[2:]], env=warm_env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        # What the warm start's GL probe found is the machine's, not the game's: the timed start,
        # on fresh stores, finds it as a second start would.
        probed = os.path.join("Norvane", "Vimble", "gl-renderer")
        if os.path.exists(os.path.join(folder, "warm", probed)):
            os.makedirs(os.path.dirname(os.path.join(folder, "data", probed)), exist_ok=True)
            shutil.copy(os.path.join(folder, "warm", probed), os.path.join(folder, "data", probed))
        figures = {}
        game = WindowGame([*argv, "--frame-trace", trace_file], env)

        def shot(name):
            if name == "main-menu":
                pid = game.proc.pid
                before, started = cpu_seconds(pid), time.monotonic()
                time.sleep(IDLE_S)
                figures["idle_cpu_pct"] = 100 * (cpu_seconds(pid) - before) / (time.monotonic() - started)

        try:
            WindowPlayThrough(game, shot).run()
            figures["peak_rss_mb"] = game.peak_rss_mb()
        finally:
            game.quit()
            network.close()
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("vimble")
    parser.add_argument("--trace", help="keep the window's frame trace in this file")
    parser.add_argument("--presenter", help="force a presenter instead of the window's own choice")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        trace = args.trace or os.path.join(scratch, "window.jsonl")
        figures = play(args.vimble, trace, ["--presenter", args.presenter] if args.presenter else [])
        frames, presenter = [], ""
        with open(trace) as f:
            for line in f:
                entry = json.loads(line)
                if "frame" in entry:
                    frames.append(entry)
                elif "presenter" in entry:
                    presenter = entry["presenter"]
    totals = [f["total_ms"] for f in frames]
    print(json.dumps({
        "window_presenter": presenter,
        "window_idle_cpu_pct": round(figures["idle_cpu_pct"], 1),
        "window_frames": len(frames),
        "window_frames_over_16_7": sum(1 for t in totals if t > BUDGET_MS),
        "window_worst_frame_ms": round(max(totals), 2),
        "window_first_frame_ms": round(frames[0]["since_start_ms"], 1),
        "window_peak_rss_mb": round(figures["peak_rss_mb"], 1),
    }))


if __name__ == "__main__":
    main()
