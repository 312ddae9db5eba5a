#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is
# missing. Needs root for apt-get; prints what is missing otherwise. Optional
# packages (graphviz: `fablemoor-db map --svg`; python3: the XML parser that
# reads the drawing in a test) are installed along with them
# as root, and only named otherwise. With --web also those of the browser
# build and its test (emscripten, chromium, a font, Node.js).
set -euo pipefail
# clang and its runtime libraries build the fuzz targets (scripts/fuzz.sh);
# clang-format checks the layout of the code (scripts/check-format.sh).
# dpkg-dev and lintian make and check the Debian package (scripts/package.sh).
packages=(cmake ninja-build g++ libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev groff-base
  tmux clang libclang-rt-14-dev clang-format dpkg-dev lintian)
if [ "${1:-}" = --web ]; then
  # The page names DejaVu Sans Mono first: it has every glyph of the code page.
  packages+=(emscripten chromium fonts-dejavu-core)
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi
optional=(graphviz python3)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for package in "${packages[@]}"; do installed "$package" || missing+=("$package"); done
missing_optional=()
for package in "${optional[@]}"; do installed "$package" || missing_optional+=("$package"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  if [ ${#missing_optional[@]} -ne 0 ]; then
    echo "Optional Debian packages not installed: ${missing_optional[*]}" >&2
  fi
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
if [ ${#missing[@]} -ne 0 ]; then
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -ne 0 ]; then
  apt-get install -y -q --no-install-recommends "${missing_optional[@]}" ||
    echo "Optional packages could not be installed: ${missing_optional[*]}" >&2
fi
