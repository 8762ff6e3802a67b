#!/usr/bin/env bash
# Times one forecast period of EMPALT.EXE and DRAMT.EXE, run as the wizard runs
# them (a process each, in the working folder, started directly rather than
# through a shell), on a synthetic region; then one period at 4000 zones; then
# checks the demo region's forecast period by period (land balance, land
# given back, spread of the zones' changes).
#   scripts/bench_models.sh [build folder] [zones] [employment categories] [household categories] [rounds]
# Defaults: build, 499 zones, 8 and 8 categories, 15 rounds. Google Benchmark
# times the rounds; printed are the fastest and median wall time of each
# program and of both together, and the processor time they used (less
# disturbed by other work on the machine; the programs use two threads, so it
# can exceed the wall time), with the machine's load average before and after
# each timing, since other work on a shared machine slows the figures. It times the programs as built: it builds
# nothing (build them first, for example with scripts/build.sh).
set -euo pipefail

build=${1:-build}
zones=${2:-499}
employment=${3:-8}
households=${4:-8}
rounds=${5:-15}

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
for program in EMPALT.EXE DRAMT.EXE model_bench_region_setup model_bench_timer model_demo_forecast_check; do
  if [[ ! -x "$bin/$program" ]]; then
    echo "$bin/$program is missing: build the project first." >&2
    exit 1
  fi
done

folder=$(mktemp -d)
large=$(mktemp -d)
trap 'rm -rf "$folder" "$large"' EXIT
"$bin/model_bench_region_setup" "$folder" "$zones" "$employment" "$households"
echo "One period, $zones zones, $employment employment and $households household categories, $rounds rounds:"
(cd "$folder" && "$bin/model_bench_timer" --target "under 15 ms at 499 zones" "$bin/EMPALT.EXE" "$bin/DRAMT.EXE" \
  --benchmark_repetitions="$rounds")

# One period at 4000 zones, the largest region the pages are tried with.
"$bin/model_bench_region_setup" "$large" 4000 "$employment" "$households"
echo "One period, 4000 zones, 3 rounds:"
(cd "$large" && "$bin/model_bench_timer" --target "under 500 ms" "$bin/EMPALT.EXE" "$bin/DRAMT.EXE" \
  --benchmark_repetitions=3)
echo
"$bin/model_demo_forecast_check"
