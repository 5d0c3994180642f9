#!/usr/bin/env bash
# The game's real window under a virtual X server: it opens, runs frames and writes a screenshot of
# the portrait frame; xdotool's mouse reaches the stage as pointer events; hiding and showing the
# window gives one deactivate and one activate; a resize reaches the stage.
set -u
vimble=${1:?usage: window_test.sh PATH_TO_VIMBLE}
. "$(dirname "${BASH_SOURCE[0]}")/window_env.sh"

cat >"$work/inside.sh" <<'INSIDE'
set -u
vimble=$1 work=$2
fail() { echo "FAIL: $*"; exit 1; }
# Waits up to 5 s for a line of the running game's log, instead of guessing how long it takes.
wait_for() {
    for _ in $(seq 100); do grep -q "$1" "$work/run.log" && return 0; sleep 0.05; done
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

# 2. Pointer, hide/show and resize on a running window; SIGTERM closes it as the close button would.
"$vimble" --stage 540x960 --frames 1800 --log-input >"$work/run.log" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vimble$' | head -1)
[ -n "$wid" ] || { kill $pid; fail "no window named Vimble"; }
xdotool mousemove --window "$wid" 100 200 mousedown 1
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
