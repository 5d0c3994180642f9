# Sourced by the window scripts: skip without the tools, a scratch folder, and a quiet, private game.
for tool in xvfb-run xdotool python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# Under the sanitizers, the X, GL and D-Bus libraries keep one-time allocations to the end; our own
# code's leaks are caught by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export XDG_DATA_HOME="$work/data"  # the game's private storage folder lives under it
cp "$(dirname "${BASH_SOURCE[0]}")/live_window.sh" "$work/"
