#!/usr/bin/env bash
# Times the map data preparation and the neighbour search:
#  - `forecast map-prep` on a demo region of 499 zones with BL and two policy
#    runs of six periods, from scratch and again when the databases are current
#    (targets: under 1 s and under 0.1 s);
#  - `forecast adjacency` on a layer of 10,000 Voronoi polygons (target: under 1 s);
#  - the redraw of that layer's map after a change of variable (target: under 100 ms).
#   scripts/bench_mapping.sh [build folder] [rounds]
# Google Benchmark times the rounds; printed are the fastest and median round
# of each, the processor time (on a busy machine the wall time mostly measures
# the wait for a processor) and the machine's load average.
set -euo pipefail

build=${1:-build}
rounds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build/bin"
cmake --build "$root/$build" --target forecast mapping_bench_setup mapping_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/forecast" make-demo "$work/template" --zones 499 >/dev/null
"$bin/forecast" batch --project "$work/template" >/dev/null
"$bin/mapping_bench_setup" runs "$work/template" P1 P2
"$bin/mapping_bench_setup" layer "$work/voronoi.shp" 10000

echo "map-prep's steps on 499 zones with BL and 2 policy runs of 6 periods:"
cp -r "$work/template" "$work/region"
"$bin/forecast" map-prep --project "$work/region" --zone-field ZONE | sed 's/^/  /'
mkdir "$work/copies"
"$bin/mapping_bench" "$bin/forecast" "$work/template" "$work/copies" "$work/voronoi.shp" ZONE \
  --benchmark_repetitions="$rounds"
