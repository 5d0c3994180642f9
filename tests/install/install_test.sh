#!/usr/bin/env bash
# The game as a player installs it: `cmake --install` to a prefix that is then moved, the moved
# game started under a virtual X server with the source tree out of reach (an empty folder mounted
# over it) and worked to its main menu through --control; the desktop entry, the AppStream
# metadata, the icons and the manual pages checked by their own tools; the Debian package without
# a lintian error.
set -u
build=${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR}
for tool in xvfb-run xdotool python3 desktop-file-validate appstreamcli lintian cpack unshare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
unshare -rm true 2>/dev/null || { echo "SKIP: no mount namespace to hide the source tree in"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
mv "$work/prefix" "$work/moved"
moved=$work/moved
app=com.norvane.Vimble

desktop-file-validate "$moved/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$moved/share/metainfo/$app.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
for page in vimble vimble-drive; do
    gzip -t "$moved/share/man/man6/$page.6.gz" || fail "the manual page of $page"
done
python3 - "$moved/share/icons/hicolor" "$app" <<'PY' || exit 1
import os, struct, sys
root, app = sys.argv[1:]
for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
    data = open(f"{root}/{size}x{size}/apps/{app}.png", "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"the {size} px icon is not a PNG"
    assert struct.unpack(">II", data[16:24]) == (size, size), f"the {size} px icon has another size"
    assert data[25] == 6, f"the {size} px icon has no alpha channel"
svg = open(f"{root}/scalable/apps/{app}.svg").read()
assert svg.startswith("<svg") and "data:image/png;base64," in svg, "the scalable icon"
print("icons 16 to 512 px and scalable")
PY

# The moved game, with nothing of the source tree to fall back on.
cp "$source/tests/window/control.py" "$work/"
cat >"$work/menu.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
import control
w = control.Window([sys.argv[1], "--control", "--stage", "540x960"], sys.argv[2] + "/game.log")
try:
    state = w.to_main_menu()
    assert control.has(state, control.PLAY), "no PLAY button"
    assert state["window"]["frames_drawn"] > 0, "nothing was drawn"
    w.send(cmd="screenshot", path=sys.argv[2] + "/menu.png")
    print(f"main menu drawn by the moved game after {state['window']['frames_drawn']} frames")
    w.quit()
except (control.Failure, AssertionError) as e:
    w.process.kill()
    print("FAIL:", e, open(sys.argv[2] + "/game.log").read())
    sys.exit(1)
PY
game=$moved/bin/vimble
if [ -n "${VIMBLE_EMULATOR:-}" ]; then  # a cross-built game runs under the emulator
    printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$VIMBLE_EMULATOR" "$game" >"$work/vimble"
    chmod +x "$work/vimble"
    game=$work/vimble
fi
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
cd "$work"  # the test starts inside the build tree, which is hidden too
unshare -rm bash -c 'mount -t tmpfs none "$1" && exec xvfb-run -a -s "-screen 0 1280x1100x24" python3 "$2/menu.py" "$3" "$2"' \
    _ "$source" "$work" "$game" || fail "the moved game did not reach its main menu"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/*.deb)
lintian "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
! grep -q '^E:' "$work/lintian.log" || fail "lintian found errors in $(basename "$deb")"
# Labelled for the machine its programs run on, a cross-build's too.
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$arch" = "${VIMBLE_DEB_ARCH:-$(dpkg --print-architecture)}" ] || fail "$(basename "$deb") is labelled $arch"
echo "package $(basename "$deb"): depends on $(dpkg-deb -f "$deb" Depends)"
