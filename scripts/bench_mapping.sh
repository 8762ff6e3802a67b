#!/usr/bin/env bash
# Times the map data preparation and the neighbour search:
#  - `forecast map-prep` on a demo region of 499 zones with BL and two policy
#    runs of six periods, from scratch and again when the databases are current
#    (targets: under 1 s and under 0.1 s);
#  - `forecast adjacency` on a layer of 10,000 Voronoi polygons (target: under 1 s);
#  - the redraw of that layer's map after a change of variable (target: under 100 ms).
#   scripts/bench_mapping.sh [build folder] [rounds]
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
cmake --build "$root/$build" --target forecast mapping_bench_setup mapping_render_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/forecast" make-demo "$work/template" --zones 499 >/dev/null
"$bin/forecast" batch --project "$work/template" >/dev/null
"$bin/mapping_bench_setup" runs "$work/template" P1 P2
"$bin/mapping_bench_setup" layer "$work/voronoi.shp" 10000

# Runs a command quietly and prints its wall time; its processor time
# (user + system) goes to $work/cpu, since on a busy machine the wall time
# mostly measures the wait for a processor.
seconds() {
  local TIMEFORMAT='%R %U %S' timing
  timing=$({ time "$@" >/dev/null; } 2>&1)
  awk '{printf "%.3f", $2 + $3}' <<<"$timing" >"$work/cpu"
  awk '{printf "%.3f", $1}' <<<"$timing"
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

fresh=() current=() adjacency=() freshCpu=() currentCpu=() adjacencyCpu=()
for ((round = 1; round <= rounds; round++)); do
  rm -rf "$work/region"
  cp -r "$work/template" "$work/region"
  fresh+=("$(seconds "$bin/forecast" map-prep --project "$work/region" --zone-field ZONE)")
  freshCpu+=("$(cat "$work/cpu")")
  current+=("$(seconds "$bin/forecast" map-prep --project "$work/region")")
  currentCpu+=("$(cat "$work/cpu")")
  adjacency+=("$(seconds "$bin/forecast" adjacency "$work/voronoi.shp" --field ZONE)")
  adjacencyCpu+=("$(cat "$work/cpu")")
  echo "round $round: map-prep ${fresh[-1]} s (cpu ${freshCpu[-1]} s), current ${current[-1]} s" \
    "(cpu ${currentCpu[-1]} s), adjacency of 10,000 polygons ${adjacency[-1]} s (cpu ${adjacencyCpu[-1]} s)"
done
"$bin/forecast" map-prep --project "$work/region" --zone-field ZONE | sed 's/^/  /'
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "map-prep, 499 zones, BL + 2 runs of 6 periods, from scratch: median $(median "${fresh[@]}") s," \
  "cpu $(median "${freshCpu[@]}") s (target: under 1 s)"
echo "map-prep when current: median $(median "${current[@]}") s, cpu $(median "${currentCpu[@]}") s (target: under 0.1 s)"
echo "adjacency, 10,000 polygons: median $(median "${adjacency[@]}") s, cpu $(median "${adjacencyCpu[@]}") s" \
  "(target: under 1 s)"
"$bin/mapping_render_bench" "$work/voronoi.shp" ZONE 10 2>/dev/null
