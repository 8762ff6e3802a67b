#!/usr/bin/env bash
# Times a sweep of the 499-zone demo region: one member's batch alone, then
# `forecast sweep plan`, `sweep run` over all members on every core, and
# `sweep collect`. Prints the run's throughput against the ideal (members x
# one member's batch time / cores, target at least 90%) and plan and collect
# against their 2 s targets, with the machine's load average before and after.
# Times what is built; builds nothing.
#   scripts/bench_sweep.sh [build folder] [members]
set -euo pipefail

build=${1:-build}
members=${2:-64}
root=$(cd "$(dirname "$0")/.." && pwd)
forecast="$root/$build/bin/forecast"
if [[ ! -x "$forecast" ]]; then
  echo "$forecast is missing: build the project first." >&2
  exit 1
fi
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
seconds() { calc "$2 - $1"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "load average before: $(load)"
"$forecast" make-demo "$work/region" --zones 499 >/dev/null

# Members from low to high growth, every other one with the ring road.
{
  printf 'code,description,employment_growth,population_growth,impedance_years,constraints\r\n'
  for ((m = 1; m <= members; m++)); do
    factor=$(calc "0.5 + $m / $members")
    road=""
    if ((m % 2 == 0)); then road="2010;2020"; fi
    printf 'M%02d,Member %d,%s,%s,%s,\r\n' "$m" "$m" "$factor" "$factor" "$road"
  done
} > "$work/members.csv"
head -n 2 "$work/members.csv" > "$work/one.csv"
# One with the ring road too: the members' average work.
sed -n 3p "$work/members.csv" >> "$work/one.csv"

# One member's batch time: the mean of the two members of a small sweep, run one at a time.
"$forecast" sweep plan --project "$work/region" --members "$work/one.csv" --out "$work/one" >/dev/null
start=$(now)
"$forecast" sweep run "$work/one" --jobs 1 >/dev/null
one=$(calc "($(now) - $start) / 2")

start=$(now)
"$forecast" sweep plan --project "$work/region" --members "$work/members.csv" --out "$work/sweep" >/dev/null
plan=$(seconds "$start" "$(now)")

start=$(now)
"$forecast" sweep run "$work/sweep" --jobs "$cores" >/dev/null
run=$(seconds "$start" "$(now)")

start=$(now)
"$forecast" sweep collect "$work/sweep" --out "$work/sweep.gpkg" >/dev/null
collect=$(seconds "$start" "$(now)")

ideal=$(calc "$members * $one / $cores")
share=$(awk "BEGIN { printf \"%.1f\", 100 * $ideal / $run }")
printf 'one member batch:  %.3f s\n' "$one"
printf 'sweep run:         %s s for %d members on %d cores; ideal %s s; throughput %s%% of ideal (target >= 90%%)\n' \
  "$run" "$members" "$cores" "$ideal" "$share"
printf 'sweep plan:        %s s (target < 2 s)\n' "$plan"
printf 'sweep collect:     %s s (target < 2 s)\n' "$collect"
echo "load average after: $(load)"
