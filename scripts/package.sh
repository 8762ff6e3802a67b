#!/usr/bin/env bash
# Builds the Debian package dist/forecast_<version>_<arch>.deb: installs what the
# build needs, builds what ships (no tests, no benchmarks) into ./build-package,
# then packs the installation with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORECAST_BUILD_TESTS=OFF
cmake --build build-package -j "$(nproc)"
cpack --config build-package/CPackConfig.cmake -G DEB -B "$PWD/build-package/package"
mkdir -p dist
mv build-package/package/forecast_*.deb dist/
ls dist/forecast_*.deb
