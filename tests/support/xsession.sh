# Shared by the test scripts that drive the whole program under Xvfb (sourced, POSIX sh):
# skips without Xvfb or xdotool, makes the scratch folder $work, and on exit stops
# $program_pid and every pid in $pids and removes $work. `fail` reports with the program's
# log ($work/program.log); `within SECONDS CMD...` polls CMD every 0.1 s.

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: Xvfb or xdotool is missing"
    exit 77
fi

work=$(mktemp -d)
pids=""
program_pid=""
cleanup() {
    for pid in $program_pid $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program output"; cat "$work/program.log" 2>/dev/null || true
    exit 1
}

within() {
    limit=$1
    shift
    tries=$((limit * 10))
    while ! "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
