#!/usr/bin/env bash
# Builds the Debian package dist/forecast_<version>_<arch>.deb: installs what the
# build needs, builds into ./build, then packs the installation with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cpack --config build/CPackConfig.cmake -G DEB -B "$PWD/build/package"
mkdir -p dist
mv build/package/forecast_*.deb dist/
ls dist/forecast_*.deb
