#!/usr/bin/env bash
# A swipe made with real mouse events in the game's window is judged: the main menu's PLAY starts
# a challenge, the mouse presses the top box and drags through the other three, and the game
# reports the entry it judged.
set -u
vimble=${1:?usage: swipe_test.sh PATH_TO_VIMBLE PATH_TO_VIMBLE_DRIVE}
drive=${2:?usage: swipe_test.sh PATH_TO_VIMBLE PATH_TO_VIMBLE_DRIVE}
. "$(dirname "${BASH_SOURCE[0]}")/window_env.sh"
prefs="$XDG_DATA_HOME/Norvane/Vimble"  # the window's private storage folder
mkdir -p "$prefs"

# The driver answers the first run's terms screen in the same folder, so the window opens on the
# main menu, and tells where PLAY and the four boxes stand at the window's size.
python3 - "$drive" "$prefs" >"$work/places" <<'PY' || exit 1
import json, subprocess, sys
drive, prefs = sys.argv[1:]
p = subprocess.Popen([drive, "--data-dir", prefs, "--stage", "540x960"], stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE, text=True)
def send(**c):
    p.stdin.write(json.dumps(c) + "\n"); p.stdin.flush()
    a = json.loads(p.stdout.readline())
    assert a["ok"], (c, a)
    return a
def centre(state, name):
    b = next(e for e in state["elements"] if e["name"] == name)["bounds"]
    return f'{round(b["x"] + b["width"] / 2)} {round(b["y"] + b["height"] / 2)}'
send(cmd="advance", ms=700)
send(cmd="tap", path="popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms")
send(cmd="tap", path="popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso")
send(cmd="advance", ms=1000)
print("play", centre(send(cmd="state"), "BTN_start_challenge"))
send(cmd="tap", path="BTN_start_challenge")
send(cmd="advance", ms=3000)
state = send(cmd="state")
for n in range(4):
    print(f"box{n}", centre(state, f"THUMB_woodbox_big_{n}"))
send(cmd="quit")
p.wait(timeout=10)  # the driver holds the folder's lock until it has gone
PY
place() { grep "^$1 " "$work/places" | cut -d' ' -f2-; }

cat >"$work/inside.sh" <<'INSIDE'
set -u
vimble=$1 work=$2 play=$3 box0=$4 box1=$5 box2=$6 box3=$7
. "$work/live_window.sh"
fail() { echo "FAIL: $*"; exit 1; }
# Waits up to 30 s (a slow machine, or the sanitizers) for a line of the game's log.
wait_for() {
    for _ in $(seq 600); do grep -q "$1" "$work/run.log" && return 0; sleep 0.05; done
    cat "$work/run.log"; fail "never saw: $1"
}
"$vimble" --stage 540x960 --frames 7200 --log-input >"$work/run.log" 2>&1 &
pid=$!
wait_for '"type":"screen"'
wid=$(live_window "$work/run.log" 10 10) || { kill $pid; cat "$work/run.log"; fail "no window named Vimble took the mouse"; }
sleep 1  # PLAY rises into place
xdotool mousemove --window "$wid" $play click 1
wait_for '"type":"question"'
sleep 0.6  # the boxes come 0.2 s after the expression
# Each box is entered by the frame that handles the pointer over it: the next move waits for the
# game to have taken this one, as a frame may take long on a slow machine.
xdotool mousemove --window "$wid" $box0 mousedown 1
wait_for "^pointer press $box0\$"
for box in "$box1" "$box2" "$box3"; do
    xdotool mousemove --window "$wid" $box
    wait_for "^pointer move $box\$"
done
xdotool mouseup 1
wait_for '^event {"entry":'
kill -TERM $pid
wait $pid
line=$(grep '^event {"entry":' "$work/run.log" | head -1)
echo "$line"
python3 - "$line" <<'PY' || exit 1
import json, sys
event = json.loads(sys.argv[1][len("event "):])
assert event["type"] == "answer", event
assert len(event["entry"]) == 4, f"the swipe entered {event['entry']!r}, not all four boxes"
print("the swipe through four boxes was judged:", "good" if event["good"] else "wrong")
PY
INSIDE

xvfb-run -a -s "-screen 0 1280x1100x24" bash "$work/inside.sh" "$vimble" "$work" "$(place play)" \
    "$(place box0)" "$(place box1)" "$(place box2)" "$(place box3)"
