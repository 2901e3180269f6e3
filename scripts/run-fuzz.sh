#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each on a scratch copy of its corpus.
# Any finding (crash, leak, timeout) makes the script fail and leaves the input in build-fuzz/artifacts.
set -euo pipefail
# Absolute paths: some targets run the program, which changes the current directory.
build=$(realpath -m "${1:-build-fuzz}")
seconds=${2:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/artifacts"
status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="$top/fuzz/corpus/${name#fuzz_}"
  work="$build/corpus-${name#fuzz_}"
  mkdir -p "$work" "$seeds"
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$work" "$seeds" || status=1
done
exit $status
