#!/usr/bin/env bash
# Builds the player and starts the bundled demo adventure in this terminal.
# Extra arguments go to the player (for example --plain or --seed 7).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" >/dev/null
exec build/release/fablemoor "$@" build/release/adventures/DEMO
