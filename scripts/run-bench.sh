#!/usr/bin/env bash
# Runs every benchmark in BUILD_DIR, then prints the summary lines bench_program wrote (the
# figures a script reads: output bytes and start-up against ncurses, cost per key, peak memory).
set -euo pipefail
build=${1:-build-bench}
rm -f "$build/summary.txt"
status=0
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
if [ -f "$build/summary.txt" ]; then
  echo "== summary"
  cat "$build/summary.txt"
fi
exit $status
