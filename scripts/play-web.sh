#!/usr/bin/env bash
# Builds the web page (when anything changed) and serves build/web/ on this machine only;
# prints the address to open. PORT sets the port (default 8080). The server is
# Python's (python3 comes with emscripten).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! log=$(scripts/build-web.sh 2>&1); then
  echo "$log" >&2
  exit 1
fi
port=${PORT:-8080}
echo "Fablemoor is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
