#!/usr/bin/env bash
# Installs every Debian package that building, testing, packaging (file, for
# CPack's dependency list) and running forecast needs.
#   scripts/install-deps.sh [--fuzz] [--cluster]
#     --fuzz: also clang and libFuzzer for scripts/fuzz.sh
#     --cluster: also GNU parallel and Slurm with munge, to run sweeps as jobs
#                (scripts/slurm-local.sh brings up a one-machine cluster)
# When every package is installed already, nothing is updated or installed.
set -euo pipefail
fuzz=()
cluster=()
for option in "$@"; do
  case $option in
    # libFuzzer and the sanitizer runtimes are only recommended by clang, so they are named.
    --fuzz) fuzz=(clang libclang-rt-dev) ;;
    --cluster) cluster=(parallel slurm-wlm munge) ;;
    *) echo "install-deps.sh: unknown option $option (--fuzz, --cluster)" >&2; exit 2 ;;
  esac
done
packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates file
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6opengl6-dev libgl-dev
  libsqlite3-dev sqlite3 libssl-dev
  libgdal-dev libgeos-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xauth x11-apps imagemagick fonts-dejavu-core
  libpoppler-qt6-dev poppler-utils
  mdbtools-dev libmdb3
  "${fuzz[@]}" "${cluster[@]}"
)
# A package counts as there only when dpkg calls it installed (not merely known).
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "installed" ]; then missing+=("$package"); fi
done
if [ "${#missing[@]}" -eq 0 ]; then exit 0; fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
