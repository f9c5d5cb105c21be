#!/usr/bin/env bash
# Builds the client and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/ensure-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIROLAN_TESTS=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/bin/mirolan "$@"
