#!/usr/bin/env bash
# A three-member sweep of the 40-zone demo run three ways: forecast sweep run,
# GNU parallel over jobs.txt, and a Slurm job array on a one-machine cluster.
# The collected bands must be the same bytes every way.
# Usage: cluster_sweep_test.sh FORECAST SLURM_LOCAL_SH
# Exit 77 (skipped) when GNU parallel or Slurm is not installed, or not as root.
set -euo pipefail
forecast=$1
slurm_local=$2

missing=()
for program in parallel sbatch slurmctld slurmd munged mungekey; do
  command -v "$program" >/dev/null || missing+=("$program")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: ${missing[*]} not installed (scripts/install-deps.sh --cluster installs them)"
  exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the one-machine Slurm cluster needs root"
  exit 77
fi

work=$(mktemp -d)
cluster="$work/cluster"
cleanup() {
  bash "$slurm_local" down "$cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

"$forecast" make-demo "$work/region" --zones 40 >/dev/null
printf '%s\r\n' \
  "code,description,employment_growth,population_growth,impedance_years,constraints" \
  "LOW,Low growth,0.5,0.5,," \
  "MHR,Middle growth with the ring road,1,1,2010;2020," \
  "HI,High growth,1.5,1.5,,1:Employee:2010" > "$work/members.csv"

plan() {
  "$forecast" sweep plan --project "$work/region" --members "$work/members.csv" --out "$work/$1" >/dev/null
}

plan local
"$forecast" sweep run "$work/local" --jobs 2 >/dev/null
"$forecast" sweep collect "$work/local" --out "$work/local.gpkg" >/dev/null

plan parallel
parallel --jobs 2 --halt never < "$work/parallel/jobs.txt" >/dev/null
"$forecast" sweep collect "$work/parallel" --out "$work/parallel.gpkg" >/dev/null

plan slurm
eval "$(bash "$slurm_local" up "$cluster")"
(cd "$work" && sbatch --wait "$work/slurm/sweep.sbatch" >/dev/null)
for code in LOW MHR HI; do
  [ -f "$work/slurm/members/$code/task.out" ] || { echo "FAILED: no task output in the folder of $code"; exit 1; }
done
"$forecast" sweep collect "$work/slurm" --out "$work/slurm.gpkg" >/dev/null

status=0
for way in parallel slurm; do
  if cmp -s "$work/local.gpkg" "$work/$way.gpkg"; then
    echo "$way: the same bands as sweep run"
  else
    echo "FAILED: the bands of $way differ from those of sweep run"
    status=1
  fi
done
exit $status
