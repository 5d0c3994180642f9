#!/usr/bin/env bash
# The game's real window under a virtual X server: it opens, runs frames and writes a screenshot of
# the portrait frame; xdotool's mouse reaches the stage as pointer events; hiding and showing the
# window gives one deactivate and one activate; a resize reaches the stage; --frame-trace writes a
# line for each frame drawn, with either presenter; SDL_RENDER_DRIVER chooses the renderer.
set -u
vimble=${1:?usage: window_test.sh PATH_TO_VIMBLE}
. "$(dirname "${BASH_SOURCE[0]}")/window_env.sh"

cat >"$work/inside.sh" <<'INSIDE'
set -u
vimble=$1 work=$2
fail() { echo "FAIL: $*"; exit 1; }
. "$work/live_window.sh"
# Waits up to 30 s (a slow machine, or an emulator) for a line of the running game's log, instead
# of guessing how long it takes.
wait_for() {
    for _ in $(seq 600); do grep -q "$1" "$work/run.log" && return 0; sleep 0.05; done
    cat "$work/run.log"; fail "never saw: $1"
}

# 1. Start-up frames and a screenshot of the last one.
"$vimble" --stage 540x960 --frames 60 --screenshot "$work/shot.png" >"$work/start.log" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$work/start.log"; fail "vimble exited $rc"; }
python3 - "$work/shot.png" <<'PY' || exit 1
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (540, 960), f"the screenshot is {width}x{height}, not the 540x960 window"
print("screenshot 540x960")
PY

# 2. The frame trace: the stage, the presenter, the floor, then one line for each frame drawn, from 0
# on. Chosen by the window, the presenter follows the GL renderer: Xvfb's is software (llvmpipe).
for presenter in geometry composite surface chosen; do
    forced=(--presenter $presenter)
    [ $presenter = chosen ] && forced=()
    "$vimble" --stage 540x960 --frames 20 "${forced[@]}" --frame-trace "$work/trace-$presenter.jsonl" \
        >"$work/trace.log" 2>&1 || { cat "$work/trace.log"; fail "vimble --frame-trace exited $?"; }
    python3 - "$work/trace-$presenter.jsonl" $presenter <<'PY' || exit 1
import json, sys
lines = [json.loads(line) for line in open(sys.argv[1])]
assert lines[0] == {"stage": {"width": 540, "height": 960}}, f"the first line is {lines[0]}"
shown = [l for l in lines if "presenter" in l]
expected = "surface" if sys.argv[2] == "chosen" else sys.argv[2]
assert len(shown) == 1 and shown[0]["presenter"] == expected and shown[0]["why"], f"the presenter lines are {shown}"
if sys.argv[2] == "chosen":  # asked of the GL probe, not guessed
    assert "llvmpipe" in shown[0]["why"] or "softpipe" in shown[0]["why"], f"chosen because {shown[0]['why']}"
floors = [l["floor_ms"] for l in lines if "floor_ms" in l]
assert len(floors) == 1 and floors[0] > 0, f"the floor lines are {floors}"
frames = [l for l in lines if "frame" in l]
assert [f["frame"] for f in frames] == list(range(20)), f"frames {[f['frame'] for f in frames]}"
keys = {"at", "since_start_ms", "total_ms", "step_ms", "build_ms", "rasterise_ms", "composite_ms",
        "present_ms", "rasterised"}
for f in frames:
    assert keys <= f.keys(), f"frame {f['frame']} lacks {keys - f.keys()}"
    assert all(f[k] >= 0 for k in keys - {"rasterised"}), f"a negative time in {f}"
first = frames[0]
assert first["since_start_ms"] > 0 and first["rasterised"], f"frame 0 is {first}"
assert first["at"] == 0, f"frame 0 is at the game's time {first['at']}, not at its start"
assert frames[-1]["since_start_ms"] > first["since_start_ms"], "since_start_ms does not grow"
print(f"{sys.argv[2]}: frame 0 at {first['since_start_ms']:.1f} ms from the start, "
      f"{len(first['rasterised'])} pictures rasterised")
PY
done

# 2b. The render driver the user names is the one made: on SDL's software renderer the frames go
# straight into the window's pixels.
SDL_RENDER_DRIVER=software "$vimble" --stage 540x960 --frames 5 --time-draw >"$work/software.log" 2>&1 ||
    { cat "$work/software.log"; fail "vimble on SDL's software renderer exited $?"; }
grep -q '^draw timing (surface presenter)' "$work/software.log" ||
    { cat "$work/software.log"; fail "SDL_RENDER_DRIVER=software did not give the software renderer"; }

# 3. Pointer, hide/show and resize on a running window; SIGTERM closes it as the close button would.
"$vimble" --stage 540x960 --frames 1800 --log-input >"$work/run.log" 2>&1 &
pid=$!
wid=$(live_window "$work/run.log" 100 200) || { kill $pid; cat "$work/run.log"; fail "no window named Vimble took the mouse"; }
xdotool mousedown 1
wait_for '^pointer press 100 200$'
xdotool mousemove --window "$wid" 150 260 mouseup 1
wait_for '^pointer release 150 260$'
xdotool windowunmap --sync "$wid"
wait_for '^app deactivate$'
xdotool windowmap --sync "$wid"
wait_for '^app activate$'
xdotool windowsize --sync "$wid" 600 900
wait_for '^stage resize 600 900$'
kill -TERM $pid
wait $pid
rc=$?
[ $rc -eq 0 ] || { cat "$work/run.log"; fail "vimble exited $rc after SIGTERM"; }

log="$work/run.log"
grep -q '^pointer move 150 260$' "$log" || { cat "$log"; fail "the move did not reach the stage"; }
notices=$(grep '^app ' "$log" | tr '\n' ',')
[ "$notices" = "app deactivate,app activate,app deactivate (closing)," ] || { cat "$log"; fail "lifecycle notices were: $notices"; }
echo "pointer, resize and lifecycle ok"
INSIDE

xvfb-run -a -s "-screen 0 1280x1100x24" bash "$work/inside.sh" "$vimble" "$work"
