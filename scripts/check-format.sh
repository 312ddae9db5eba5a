#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says;
# with --fix, lays them out so. Prints the files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$format" ]; then
  echo "check-format.sh: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
report=$("$format" --dry-run --Werror "${files[@]}" 2>&1) && exit 0
grep -o '^[^:]*\.\(cpp\|h\):' <<<"$report" | sort -u | tr -d ':' | sed 's/^/not formatted: /' >&2
echo "check-format.sh: run scripts/check-format.sh --fix" >&2
exit 1
