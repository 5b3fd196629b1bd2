#!/usr/bin/env bash
# Installs what is missing, builds, and starts MIRTO Duvu.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/installer-paquets.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target mirto-duvu
exec ./build/bin/mirto-duvu "$@"
