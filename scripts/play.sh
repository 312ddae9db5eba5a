#!/usr/bin/env bash
# Builds the player and starts the bundled demo adventure in this terminal,
# in the folder it was called from, so that saved games land there.
# Extra arguments go to the player (for example --plain or --seed 7).
set -euo pipefail
here=$PWD
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/install-deps.sh
if [ ! -x build/release/fablemoor ]; then
  echo "Building the player and its demo for the first time (half a minute or so)..."
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only the player and the demo it plays (fablemoor-db packs it); the tests
# build when scripts/test.sh runs. Ninja shows its progress on one line in a
# terminal. FABLEMOOR_JOBS sets the parallel jobs (default: all cores).
cmake --build build/release -j "${FABLEMOOR_JOBS:-$(nproc)}" --target fablemoor adventures
cd "$here"
exec "$top/build/release/fablemoor" "$@" "$top/build/release/adventures/DEMO"
