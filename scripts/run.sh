#!/usr/bin/env bash
# Sets everything up, builds Tallibo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTALLIBO_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target Tallibo
exec build/release/Tallibo "$@"
