#!/usr/bin/env bash
# Builds the player for web browsers into build/web/: the page (index.html,
# fablemoor-page.js, fablemoor.css, the service worker fablemoor-sw.js, the
# manifest fablemoor.webmanifest and its icons), the program (fablemoor.js,
# fablemoor.wasm) and the demo (DEMO.ADV), and nothing else. Needs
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
# The build's own files stay in build/web-build/; build/web/ holds only the page.
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DFABLEMOOR_HOST_DB="$PWD/build/release/fablemoor-db" -DFABLEMOOR_WEB_PAGE_DIR="$PWD/build/web" \
  >/dev/null
cmake --build build/web-build -j "$jobs"
