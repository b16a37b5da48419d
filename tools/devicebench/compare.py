#!/usr/bin/env python3
"""Compares the full apply of two devicebench builds (a baseline and a change) in one run.

Usage: tools/devicebench/compare.py BASELINE CHANGED [ROUNDS] [APPLIES]

Each round runs both binaries one after the other, the order swapped every round so that
neither always gets the quieter moment; each run prints the median of APPLIES full applies.
Printed: every round, then per build the median over the rounds and its ratio to the pause
floor, and the median of the per-round ratios CHANGED / BASELINE.
"""
import re
import statistics
import subprocess
import sys


def run(binary, applies):
    out = subprocess.run([binary, "--runs", str(applies), "--reads", "500"], capture_output=True, text=True,
                         check=True).stdout
    apply_ms = float(re.search(r"full apply: ([\d.]+) ms", out).group(1))
    floor_ms = float(re.search(r"pause floor: ([\d.]+) ms", out).group(1))
    return apply_ms, floor_ms


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    builds = {"baseline": sys.argv[1], "changed": sys.argv[2]}
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    applies = int(sys.argv[4]) if len(sys.argv) > 4 else 30
    results = {name: [] for name in builds}
    for r in range(rounds):
        order = list(builds) if r % 2 == 0 else list(reversed(builds))
        for name in order:
            apply_ms, floor_ms = run(builds[name], applies)
            results[name].append((apply_ms, floor_ms))
            print(f"round {r + 1:2} {name:8}: {apply_ms:.2f} ms, {apply_ms / floor_ms:.3f} x floor", flush=True)
    for name in builds:
        times = [a for a, _ in results[name]]
        floor_ms = results[name][0][1]
        median = statistics.median(times)
        print(f"{name:8}: median {median:.2f} ms (min {min(times):.2f}, max {max(times):.2f}), "
              f"{median / floor_ms:.3f} x floor ({floor_ms:.0f} ms)")
    ratios = [c[0] / b[0] for b, c in zip(results["baseline"], results["changed"])]
    print("changed / baseline per round:", " ".join(f"{x:.3f}" for x in ratios))
    print(f"changed / baseline, median: {statistics.median(ratios):.3f}")


if __name__ == "__main__":
    main()
