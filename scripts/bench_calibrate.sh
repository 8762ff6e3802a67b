#!/usr/bin/env bash
# Times `forecast calibrate` on the 499-zone demo region, settled and as
# generated (--unsettled, which the models do not hold), against its 2 s
# target: the fit with its two measures as calibrate prints it, and the whole
# command. Times what is built; builds nothing.
#   scripts/bench_calibrate.sh [build folder] [rounds]
set -euo pipefail

build=${1:-build}
rounds=${2:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
forecast="$root/$build/bin/forecast"
if [[ ! -x "$forecast" ]]; then
  echo "$forecast is missing: build the project first." >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for kind in settled unsettled; do
  flag=""
  [[ $kind == unsettled ]] && flag="--unsettled"
  "$forecast" make-demo "$work/$kind" --zones 499 $flag >/dev/null
  for ((round = 1; round <= rounds; round++)); do
    "$forecast" calibrate --project "$work/$kind" --restore >/dev/null 2>&1 || true
    start=$(date +%s.%N)
    output=$("$forecast" calibrate --project "$work/$kind")
    end=$(date +%s.%N)
    fit=$(sed -n 's/^Fitted and measured in \([0-9.]*\) s\.$/\1/p' <<<"$output")
    moved=$(sed -n 's/^With the fitted residual files: largest zone move \([^ ]*\).*/\1/p' <<<"$output")
    printf '%-9s round %d: fit %s s, whole command %.3f s (target 2 s); largest move after the fit %s\n' \
      "$kind" "$round" "$fit" "$(echo "$end - $start" | bc)" "$moved"
  done
done
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
