#!/usr/bin/env bash
# vimble's command line and its refusals to start: --help and --version, a bad option, a frame trace
# that cannot be written, no display (one line, exit 2, at once), and a second game on the same save
# folder (exit 1), whose lock goes with the first game even when that one is killed.
set -u
vimble=${1:?usage: command_line_test.sh PATH_TO_VIMBLE VERSION}
version=${2:?usage: command_line_test.sh PATH_TO_VIMBLE VERSION}
fail() { echo "FAIL: $*"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$vimble" --help >"$out/help" 2>&1 || fail "--help exited $?"
grep -q '^usage: vimble' "$out/help" || fail "--help printed: $(cat "$out/help")"
[ "$("$vimble" --version)" = "vimble $version" ] || fail "--version printed $("$vimble" --version)"

"$vimble" --stage 10 >"$out/stdout" 2>"$out/stderr"
rc=$?
[ $rc -eq 2 ] || fail "a bad option exited $rc"
[ "$(wc -l <"$out/stderr")" -eq 1 ] && [ ! -s "$out/stdout" ] || fail "a bad option said: $(cat "$out/stderr")"

env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$out/data" "$vimble" --frame-trace "$out/no/such/dir/t.jsonl" \
    >"$out/stdout" 2>"$out/stderr"
rc=$?
[ $rc -eq 2 ] && [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "an unwritable trace exited $rc: $(cat "$out/stderr")"
grep -q 'frame trace' "$out/stderr" || fail "an unwritable trace said: $(cat "$out/stderr")"

# The save folder comes before the display: an empty or relative XDG_DATA_HOME is ignored for
# ~/.local/share, and a folder the player cannot use stops the start in one line that says why.
mkdir -p "$out/home"
for xdg in "" "relative/data"; do
    (cd "$out" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$xdg" HOME="$out/home" \
        "$vimble" >"$out/stdout" 2>"$out/stderr")
    [ -d "$out/home/.local/share/Norvane/Vimble" ] || fail "XDG_DATA_HOME=\"$xdg\" made no ~/.local/share/Norvane/Vimble: $(cat "$out/stderr")"
    [ ! -e "$out/relative" ] || fail "a relative XDG_DATA_HOME was used"
    rm -rf "$out/home/.local"
done
chmod 755 "$out"
mkdir -p "$out/locked/Norvane/Vimble"
as_player=()
if [ "$(id -u)" -eq 0 ]; then  # root enters any folder: the player is nobody
    chown nobody "$out/locked/Norvane/Vimble"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 000 "$out/locked/Norvane/Vimble"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$out/locked" "${as_player[@]}" "$vimble" \
    >"$out/stdout" 2>"$out/stderr"
rc=$?
[ $rc -eq 2 ] && [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "an unusable save folder exited $rc: $(cat "$out/stderr")"
grep -qF "the save folder $out/locked/Norvane/Vimble cannot be used (permission denied)" "$out/stderr" ||
    fail "an unusable save folder said: $(cat "$out/stderr")"
chmod 700 "$out/locked/Norvane/Vimble"
echo "save folder: empty and relative XDG_DATA_HOME ignored; an unusable one refused"

start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME="$out/data" "$vimble" >"$out/stdout" 2>"$out/stderr"
rc=$? ms=$((($(date +%s%N) - start) / 1000000))
[ $rc -eq 2 ] || fail "with no display vimble exited $rc"
[ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "with no display vimble said: $(cat "$out/stderr")"
grep -q 'no display' "$out/stderr" || fail "with no display vimble said: $(cat "$out/stderr")"
[ $ms -lt 1000 ] || fail "with no display vimble took $ms ms to give up"
echo "help, version, bad option and no display ($ms ms) ok"

. "$(dirname "${BASH_SOURCE[0]}")/window_env.sh"
cat >"$work/inside.sh" <<'INSIDE'
set -u
vimble=$1 work=$2
fail() { echo "FAIL: $*"; exit 1; }
"$vimble" --stage 270x480 >/dev/null 2>&1 &
first=$!
timeout 10 xdotool search --sync --onlyvisible --name '^Vimble$' >/dev/null || fail "the first game opened no window"
"$vimble" --stage 270x480 --frames 5 >"$work/second.out" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a second game on the folder exited $rc: $(cat "$work/second.out")"
grep -q 'already running' "$work/second.out" || fail "a second game said: $(cat "$work/second.out")"
kill -9 $first
wait $first 2>/dev/null
"$vimble" --stage 270x480 --frames 5 >"$work/third.out" 2>&1 || fail "after kill -9 the next game exited $?: $(cat "$work/third.out")"
echo "second game refused with: $(cat "$work/second.out"); the next one ran after kill -9"
INSIDE
xvfb-run -a -s "-screen 0 1280x1100x24" bash "$work/inside.sh" "$vimble" "$work"
