#!/bin/bash
# Keyloom as a Wayland client of weston, whose own input comes from a private X server
# (weston's X11 back end under xvfb-run): a real pointer press and drag on the window's
# surface must move the window, which on Wayland only the compositor can do.
#   drag.sh KEYLOOM MODULES SCREENBOX      (run under xvfb-run)
set -euo pipefail
keyloom=$1
modules=$2
screenbox=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$modules" "$work/modules"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- weston"; cat "$work/weston.log"; echo "--- keyloom"; cat "$work/keyloom.log"; exit 1; }
touch "$work/keyloom.log"

weston --backend=x11-backend.so --use-pixman --socket=wl-keyloom --config="$here/weston.ini" \
       --width=1400 --height=900 > "$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do [ -S "$XDG_RUNTIME_DIR/wl-keyloom" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wl-keyloom" ] || fail "weston did not start"

env -u DISPLAY WAYLAND_DISPLAY=wl-keyloom QT_QPA_PLATFORM=wayland \
    "$keyloom" --virtual-keyboard --modules "$work/modules" > "$work/keyloom.log" 2>&1 &
pids+=($!)

# The window is where the screen shows a box of its size; wait until it has settled.
box() { "$screenbox" 200; }
settled() {
    local last="" now
    for _ in $(seq 1 120); do
        now=$(box)
        if [ "$now" != none ] && [ "$now" = "$last" ]; then echo "$now"; return 0; fi
        last=$now
        sleep 0.5
    done
    return 1
}
before=$(settled) || fail "the window never showed"
read -r x y w h <<< "$before"
[ "$w" -ge 900 ] && [ "$w" -le 1100 ] && [ "$h" -ge 500 ] && [ "$h" -le 700 ] || fail "unexpected window box $before"

# Press on an empty part of the window (the left column, above the page buttons: the
# middle holds the page, whose keys take presses themselves) and drag by 160 and 90
# pixels in small steps, towards the side of the screen with room for the whole window.
sx=1; sy=1
[ "$x" -gt 200 ] && sx=-1
[ "$y" -gt 120 ] && sy=-1
cx=$((x + 80)); cy=$((y + 140))
# Weston's X11 back end follows the pointer only once it has entered weston's window,
# so come in from outside it (the X screen is larger than weston's output).
xdotool mousemove 1550 950; sleep 0.3
xdotool mousemove "$cx" "$cy"; sleep 0.3
xdotool mousedown 1; sleep 0.3
for i in $(seq 1 16); do xdotool mousemove "$((cx + sx * i * 10))" "$((cy + sy * i * 90 / 16))"; sleep 0.05; done
sleep 0.3
xdotool mouseup 1
xdotool mousemove 5 5

after=""
for _ in $(seq 1 60); do
    after=$(settled) || fail "the window vanished"
    [ "$after" != "$before" ] && break
    sleep 0.5
done
read -r x2 y2 w2 h2 <<< "$after"
dx=$(((x2 - x) * sx)); dy=$(((y2 - y) * sy))
echo "window box before: $before, after: $after (moved by $dx, $dy away from the start, towards $sx, $sy)"
[ "$w2" = "$w" ] && [ "$h2" = "$h" ] || fail "the window changed size"
# The compositor takes over from the first step of the drag on, so one step may be lost.
[ "$dx" -ge 130 ] && [ "$dx" -le 175 ] && [ "$dy" -ge 70 ] && [ "$dy" -le 100 ] || fail "moved by ($dx, $dy), not about (160, 90)"
echo "Wayland: window dragged by the compositor"
