#!/bin/sh
# The whole program under Xvfb: keys typed with XTEST while another window has the keyboard
# focus are recorded into the chosen macro file, and stopping the recording stores them and
# sends the macro to the (virtual) keyboard.
# Usage: macro-recording.sh KEYLOOM FOCUSHOLDER KEYLOOMCTL MODULES
set -eu
program=$1
holder=$2
ctl=$3
modules=$4

. "$(dirname "$0")/../support/xsession.sh"

Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids="$pids $!"
within 20 test -s "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY

# The program runs from a copy: it writes the macro files into the modules folder beside it.
mkdir "$work/app"
cp "$program" "$work/app/keyloom"
cp -R "$modules" "$work/app/modules"
QT_QPA_PLATFORM=xcb "$work/app/keyloom" --virtual-keyboard --wire-log "$work/wire.jsonl" \
    >"$work/program.log" 2>&1 &
pids="$pids $!"

window=$(timeout 60 xdotool search --sync --onlyvisible --classname keyloom | head -n 1)
[ -n "$window" ] || fail "no program window"
# The pages not on show are built once the start-up animation is over; the key assignment
# page then reads the keyboard's mode (command 0x82).
within 60 grep -q '"00 82 ' "$work/wire.jsonl" || fail "the pages were not built"
eval "$(xdotool getwindowgeometry --shell "$window")"
click() {
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
    # The page slides in within 0.4 s; the other clicks act at once.
    sleep 1
}

click 83 245    # function menu entry 1: the macro page
click 360 228   # first file of the list, "Macro. 001" (slot 0)
click 748 207   # record

"$holder" "$work/typed" &
pids="$pids $!"
other=$(timeout 30 xdotool search --sync --onlyvisible --name "focus holder" | head -n 1)
[ -n "$other" ] || fail "no focus holder window"
xdotool windowfocus --sync "$other"
xdotool mousemove --sync 20 20
xdotool key --delay 60 k e y s
# The other window got the keys: the focus was not on the program.
within 20 grep -qx keys "$work/typed" || fail "the focus holder did not receive the keys"

click 769 207   # stop: the recording is stored
expected=$(printf '%s\n' "K    [Down]" "K      [Up]" "E    [Down]" "E      [Up]" \
    "Y    [Down]" "Y      [Up]" "S    [Down]" "S      [Up]")
stored() {
    [ "$("$ctl" --modules "$work/app/modules" macro show "Macro. 001")" = "$expected" ]
}
within 20 stored || {
    echo "stored:"; "$ctl" --modules "$work/app/modules" macro show "Macro. 001" || true
    fail "the recorded keys are not in the macro file"
}
# The macro owns slot 0: storing it sent it to the keyboard.
within 20 grep -q '"00 10 00 00 00 00 55 AA 00"' "$work/wire.jsonl" || fail "the macro was not sent to slot 0"
echo "PASS: keys typed in another window were recorded into Macro. 001"
