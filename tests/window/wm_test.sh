#!/usr/bin/env bash
# Runs one of the window's Python scenarios (suspend_test.py, keys_test.py) under a virtual X
# server with a window manager, which minimising and full screen need.
set -u
script=${1:?usage: wm_test.sh SCENARIO.py PATH_TO_VIMBLE}
vimble=${2:?usage: wm_test.sh SCENARIO.py PATH_TO_VIMBLE}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/window_env.sh"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }

cat >"$work/inside.sh" <<'INSIDE'
set -u
openbox --sm-disable >/dev/null 2>&1 &
python3 "$1/$2" "$3" "$4"
rc=$?
kill %1 2>/dev/null
exit $rc
INSIDE

xvfb-run -a -s "-screen 0 1280x1100x24" bash "$work/inside.sh" "$here" "$script" "$vimble" "$work"
