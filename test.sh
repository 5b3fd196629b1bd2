#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; any
# arguments go to ctest (./test.sh -R test_calcul runs that test alone).
# Each test's timeout is set once, in cmake/MirtoFonctions.cmake.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/installer-paquets.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
