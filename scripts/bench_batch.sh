#!/usr/bin/env bash
# Times `forecast batch` on a demo region of 499 zones, six periods, 8
# employment and 8 household categories: start-up, file check, cards, the
# forecast of every period with the real model programs, and the result
# database. Prints one round's steps, each against its share of the target,
# then Google Benchmark's fastest and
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

# Each step's share of the 0.25 s target: the six periods take most of it,
# as the model programs' own work does.
echo "One round's steps, each against its share of the 0.25 s target:"
cp -r "$work/template" "$work/region"
"$bin/forecast" batch --project "$work/region" | awk '
  BEGIN { share["start-up"] = 0.015; share["file check"] = 0.045; share["cards"] = 0.010
          share["period"] = 0.025; share["results"] = 0.030; share["Total time"] = 0.25 }
  {
    step = $0; sub(/:.*/, "", step); sub(/ [0-9]+ \(.*/, "", step)
    if ((step in share) && match($0, /[0-9.]+ s\)?$/)) {
      took = substr($0, RSTART) + 0
      over = (took > share[step]) ? ", over" : ""
      printf "  %s  [share %.3f s%s]\n", $0, share[step], over
    } else {
      print "  " $0
    }
  }'
"$bin/batch_bench" "$bin/forecast" "$work/template" "$work" \
  "forecast batch, 499 zones, 6 periods, 8 x 8 categories" --benchmark_repetitions="$rounds"
