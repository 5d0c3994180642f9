# Sourced by the scripts run inside the X server. SDL shows a first window and may replace it when
# it makes the renderer, later on a slow machine, so the first window found can be gone before the
# mouse reaches it. The live one is the window whose mouse moves the game logs (--log-input).
# usage: wid=$(live_window LOG X Y); the mouse is left at X Y
live_window() {
    local log=$1 x=$2 y=$3 wid
    for _ in $(seq 300); do
        wid=$(xdotool search --onlyvisible --name '^Vimble$' 2>/dev/null | tail -1)
        # Two points, so that each round is a move even when the mouse already stood at X Y.
        if [ -n "$wid" ] && xdotool mousemove --window "$wid" $((x + 1)) "$y" mousemove --window "$wid" "$x" "$y" 2>/dev/null &&
            sleep 0.1 && grep -q "^pointer move $x $y\$" "$log"; then
            echo "$wid"
            return 0
        fi
    done
    return 1
}
