#!/usr/bin/env bash
# Builds the player for web browsers into build/web/: the page (index.html),
# the program (fablemoor.js, fablemoor.wasm) and the demo (DEMO.ADV). Needs
# Debian's emscripten; the demo is packed by the native fablemoor-db, built
# first in build/release. FABLEMOOR_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
jobs=${FABLEMOOR_JOBS:-$(nproc)}
# Debian's emscripten finds its JavaScript tools among Debian's Node modules,
# which a Node.js from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs" --target fablemoor-db
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DFABLEMOOR_HOST_DB="$PWD/build/release/fablemoor-db" >/dev/null
cmake --build build/web -j "$jobs"
