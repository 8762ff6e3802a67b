#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the parsers with clang into ./build-fuzz and
# runs each one for a while on a copy of its seeds.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]      (default 60 seconds, every harness)
# Needs clang with libFuzzer (scripts/install-deps.sh --fuzz; Debian 12's clang 14
# will do). A finding stops the run with the harness's output and leaves the
# crashing input in build-fuzz/findings/HARNESS/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${FUZZ_BUILD_JOBS:-2}"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing; install it with: scripts/install-deps.sh --fuzz" >&2
  exit 2
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DFORECAST_FUZZ=ON -DFORECAST_BUILD_TESTS=OFF >/dev/null

if [ "$#" -gt 0 ]; then
  harnesses=("$@")
else
  mapfile -t harnesses < <(cd tests/fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
fi
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

status=0
for h in "${harnesses[@]}"; do
  corpus="build-fuzz/corpus/$h"
  findings="build-fuzz/findings/$h"
  mkdir -p "$corpus" "$findings"
  # Inputs as long as the longest seed (the Access files' are whole pages), 64 KiB at least.
  max_len=65536
  if [ -d "tests/fuzz/seeds/$h" ]; then
    cp -n tests/fuzz/seeds/"$h"/* "$corpus"/ 2>/dev/null || true
    for seed in tests/fuzz/seeds/"$h"/*; do
      size=$(stat -c %s "$seed")
      if [ "$size" -gt "$max_len" ]; then max_len=$size; fi
    done
  fi
  echo "== $h: ${seconds}s"
  if ! build-fuzz/bin/fuzz_"$h" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"build-fuzz/$h.log" 2>&1; then
    echo "fuzz.sh: $h found a problem; see build-fuzz/$h.log and $findings/" >&2
    tail -n 40 "build-fuzz/$h.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units" "build-fuzz/$h.log" || true
  fi
done
exit "$status"
