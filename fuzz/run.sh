#!/usr/bin/env bash
# Runs each fuzzer for SECONDS on its corpus (seeded by make_seeds), with
# JOBS processes each. Usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
build=$(realpath "${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]}")
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS [JOBS]}
jobs=${3:-1}
seeds="$build/fuzz/seeds"
mkdir -p "$seeds"
"$build/fuzz/make_seeds" "$seeds"
for target in reader_fuzzer cut_fuzzer merge_fuzzer imd_fuzzer raw_fuzzer scp_fuzzer hfe_fuzzer; do
  corpus="$build/fuzz/corpus/$target"
  artifacts="$build/fuzz/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: ${seconds}s x $jobs"
  # Each job gets the time in full; -fork keeps one corpus for them all.
  "$build/fuzz/$target" -fork="$jobs" -ignore_crashes=0 -max_total_time="$seconds" \
    -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds" 2>&1 | tail -n 15
done
