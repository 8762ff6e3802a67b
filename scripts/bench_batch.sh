#!/usr/bin/env bash
# Times `forecast batch` on a demo region of 499 zones, six periods, 8
# employment and 8 household categories: start-up, file check, cards, the
# forecast of every period with the real model programs, and the result
# database. Prints one round's steps, then Google Benchmark's fastest and
# median round with the processor time, and the machine's load average.
# Times what is built; builds nothing.
#   scripts/bench_batch.sh [build folder] [rounds]
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
for program in forecast batch_bench; do
  if [[ ! -x "$bin/$program" ]]; then
    echo "$bin/$program is missing: build the project first." >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/forecast" make-demo "$work/template" --zones 499 --employment-categories 8 --household-categories 8 >/dev/null

echo "One round's steps:"
cp -r "$work/template" "$work/region"
"$bin/forecast" batch --project "$work/region" | sed 's/^/  /'
"$bin/batch_bench" "$bin/forecast" "$work/template" "$work" \
  "forecast batch, 499 zones, 6 periods, 8 x 8 categories" --benchmark_repetitions="$rounds"
