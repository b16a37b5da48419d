#!/bin/bash
# Keyloom on weston's headless back end: it connects as a Wayland client, maps its window
# and draws its first frame.
#   headless-start.sh KEYLOOM MODULES
set -euo pipefail
keyloom=$1
modules=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$modules" "$work/modules"
weston --backend=headless-backend.so --socket=wl-keyloom --config="$here/weston.ini" \
       --width=1280 --height=800 > "$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 300); do [ -S "$XDG_RUNTIME_DIR/wl-keyloom" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wl-keyloom" ] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

# The headless back end has no seat, and Qt 6.4's Wayland text-input support dereferences
# the missing seat as soon as a text field is made; a session always has a seat. Taking the
# input method from the environment instead keeps Qt off that path.
out=$(env -u DISPLAY WAYLAND_DISPLAY=wl-keyloom QT_QPA_PLATFORM=wayland QT_IM_MODULE=none \
      "$keyloom" --smoke --virtual-keyboard --modules "$work/modules" 2>&1) || { echo "$out"; echo "FAIL: keyloom"; exit 1; }
echo "$out" | grep 'smoke: started in' || { echo "$out"; echo "FAIL: no first frame"; exit 1; }
echo "headless Wayland: window drawn"
