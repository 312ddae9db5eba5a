#!/usr/bin/env bash
# Compares the player's start-up on the largest database (plain mode, ended at
# once by the end of input) with a minimal program that reads the same file's
# lines into a vector of strings: callgrind instruction counts and peak heap.
# Usage: benchmarks/compare_startup.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/benchmarks/make-largest-adventure" "$work"
lines=$(tr -cd '\r' < "$work/LARGEST.ADV" | wc -c)
echo "database: $(stat -c %s "$work/LARGEST.ADV") bytes, $lines lines"
count() {  # instructions of a command under callgrind
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" </dev/null >/dev/null 2>"$work/cg.log"
  grep -E 'Collected' "$work/cg.log" | awk '{print $NF}'
}
peak() {  # peak heap bytes under massif
  valgrind --tool=massif --pages-as-heap=no --massif-out-file="$work/ms.out" "$@" </dev/null >/dev/null 2>&1
  grep -E '^mem_heap_B=' "$work/ms.out" | cut -d= -f2 | sort -n | tail -1
}
player=("$build/fablemoor" --plain "$work/LARGEST")
baseline=("$build/benchmarks/read-lines-baseline" "$work/LARGEST.ADV")
printf '%-28s %15s %15s\n' "" "instructions" "peak heap B"
printf '%-28s %15s %15s\n' "fablemoor --plain" "$(count "${player[@]}")" "$(peak "${player[@]}")"
printf '%-28s %15s %15s\n' "read lines into a vector" "$(count "${baseline[@]}")" "$(peak "${baseline[@]}")"
/usr/bin/time -f "fablemoor peak RSS: %M KiB" "${player[@]}" </dev/null >/dev/null
