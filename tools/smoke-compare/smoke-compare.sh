#!/bin/sh
# Compares the start-up time (--smoke) of two builds of the program on a shared, noisy
# machine: the two run alternately, ROUNDS times each, against the virtual keyboard and
# offscreen, and the medians and their ratio are printed.
# Usage: smoke-compare.sh BASELINE_EXECUTABLE CANDIDATE_EXECUTABLE [ROUNDS]
set -eu
base=$1
cand=$2
rounds=${3:-11}

run() {
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$1" --smoke --virtual-keyboard 2>/dev/null |
        sed -n 's/^smoke: started in \([0-9.]*\) ms$/\1/p'
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
    run "$base" >>"$tmp/base"
    run "$cand" >>"$tmp/cand"
    i=$((i + 1))
done
b=$(median <"$tmp/base")
c=$(median <"$tmp/cand")
echo "baseline  median ${b} ms  ($(tr '\n' ' ' <"$tmp/base"))"
echo "candidate median ${c} ms  ($(tr '\n' ' ' <"$tmp/cand"))"
awk -v b="$b" -v c="$c" 'BEGIN { printf "ratio candidate/baseline %.3f over %d rounds each\n", c / b, '"$rounds"' }'
