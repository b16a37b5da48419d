#!/bin/sh
# The logo opens the README that came with the program while the configured web address is
# the shipped placeholder: for the installed program the one under share/doc/keyloom, for
# the build folder's program the copy beside it. The desktop's opener (xdg-open, here a
# stand-in that writes down what it was given) must get that file's address.
# Usage: logo-documentation.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)

. "$(dirname "$0")/../support/xsession.sh"

prefix=$work/usr
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "install"
mkdir "$work/bin" "$work/home"
cat > "$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >> "$work/opened"
STANDIN
chmod +x "$work/bin/xdg-open"

Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids="$pids $!"
within 20 test -s "$work/display" || fail "Xvfb did not start"
display=:$(cat "$work/display")

# The build folder's program works on a copy of its data folder, so nothing it writes
# lands in the build folder.
cp -R "$build/modules" "$work/data"

opened_by() {
    name=$1
    program=$2
    expected=$3
    shift 3
    rm -f "$work/opened" "$work/wire.jsonl"
    env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/home" DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        "$program" --virtual-keyboard --wire-log "$work/wire.jsonl" "$@" >"$work/program.log" 2>&1 &
    program_pid=$!
    window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
    [ -n "$window" ] || fail "$name: no program window"
    # The pages are built once the start-up animation is over: the logo is in its place.
    within 60 grep -q '"00 82 ' "$work/wire.jsonl" || fail "$name: the start-up did not finish"
    eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$window")"
    # The logo: 200 x 34 pixels, centred at the top of the 1000-pixel window.
    DISPLAY=$display xdotool mousemove --sync $((X + 500)) $((Y + 21)) click 1
    within 20 test -s "$work/opened" || fail "$name: the logo opened nothing"
    [ "$(head -n 1 "$work/opened")" = "$expected" ] \
        || fail "$name: the logo opened $(cat "$work/opened"), not $expected"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    echo "PASS: $name: the logo opened $expected"
}

opened_by "installed" "$prefix/bin/keyloom" "file://$prefix/share/doc/keyloom/README.md"
opened_by "build folder" "$build/keyloom" "file://$build/README.md" --modules "$work/data"
