#!/bin/bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time on a scratch copy of its seed corpus, so new corpus
# entries never land in the source tree. A crash or a failed check leaves its input in
# BUILD/fuzz-findings/ and fails the run; keep that input as a seed once it is fixed.
#
#   tools/fuzz/run-fuzzers.sh [SECONDS_PER_TARGET [BUILD_DIR [TARGET...]]]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
build=${2:-build-fuzz}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEYLOOM_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target fuzz_targets
if [ ${#targets[@]} -eq 0 ]; then
  read -r -a targets <<<"$(tr ';' ' ' <"$build/tests/fuzz/targets.txt")"
fi

findings="$PWD/$build/fuzz-findings"
mkdir -p "$findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=0
printf '%-16s %8s %10s %8s %8s  %s\n' target seconds runs seeds corpus result
for target in "${targets[@]}"; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$work"/
  seeds=$(ls "$work" | wc -l)
  log="$build/$target.log"
  start=$SECONDS
  if "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" >"$log" 2>&1; then
    result=ok
  else
    result="FAILED (see $log)"
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-16s %8s %10s %8s %8s  %s\n' "$target" $((SECONDS - start)) "${runs:-?}" "$seeds" "$(ls "$work" | wc -l)" "$result"
  if [ $result != ok ]; then
    grep -E 'ERROR|FUZZ_CHECK|runtime error|SUMMARY' "$log" | head -5 || true
  fi
  rm -rf "$work"
done
exit $failed
