#!/usr/bin/env bash
# Minimise and restore the game's window during a question, under a virtual X server with a
# window manager (minimising needs one); the checks are in suspend_test.py.
set -u
vimble=${1:?usage: suspend_test.sh PATH_TO_VIMBLE}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/window_env.sh"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }

cat >"$work/inside.sh" <<'INSIDE'
set -u
openbox --sm-disable >/dev/null 2>&1 &
python3 "$1/suspend_test.py" "$2" "$3"
rc=$?
kill %1 2>/dev/null
exit $rc
INSIDE

xvfb-run -a -s "-screen 0 1280x1100x24" bash "$work/inside.sh" "$here" "$vimble" "$work"
