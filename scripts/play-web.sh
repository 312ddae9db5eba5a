#!/usr/bin/env bash
# Builds the web page (when anything changed) and serves build/web/ on this machine only;
# prints the address to open. PORT sets the port (default 8080). The server is
# Python's (python3 comes with emscripten).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/web/fablemoor.wasm ]; then
  echo "Building the web page for the first time (half a minute or so): the native fablemoor-db"
  echo "in build/release packs the demo, then Emscripten compiles the player into build/web/..."
else
  echo "Bringing the web page in build/web/ up to date..."
fi
# The build's own progress shows as it goes; a failure ends here with its output.
if ! scripts/build-web.sh; then
  echo "play-web.sh: the web page could not be built (see above)" >&2
  exit 1
fi
port=${PORT:-8080}
echo "Fablemoor is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
