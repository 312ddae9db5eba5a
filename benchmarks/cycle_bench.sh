#!/usr/bin/env bash
# Instructions the player spends per command on the cycle workload (plain
# mode, stdin from a file), and its start-up on the largest database against
# a program that only reads that file's lines into a vector of strings; peak
# RSS of both runs. Counts come from callgrind, which repeats exactly.
# Usage: benchmarks/cycle_bench.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build=${1:-build/release}
if ! command -v valgrind >/dev/null; then
  echo "cycle_bench.sh: valgrind is not installed; install it to count instructions" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # instructions of a command under callgrind; stdin from $input
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" <"$input" >/dev/null \
    2>"$work/cg.log"
  grep -E 'Collected' "$work/cg.log" | awk '{print $NF}'
}
rss() {  # peak resident set size in KiB
  /usr/bin/time -f "%M" "$@" <"$input" 2>&1 >/dev/null | tail -1
}

"$(dirname "$0")/make_ring.sh" "$work" 20 40
"$build/fablemoor-db" pack "$work/RING.fab" -o "$work/RING.ADV" >/dev/null
player=("$build/fablemoor" --plain --seed 1 "$work/RING")
input=$work/cycle-20.walkthrough; short=$(count "${player[@]}")
input=$work/cycle-40.walkthrough; long=$(count "${player[@]}")
per_command=$(((long - short) / 200))
echo "cycle workload: $per_command instructions per command (20 places, 20 objects, plain mode)"

"$build/benchmarks/make-largest-adventure" "$work" >/dev/null
input=/dev/null
player=("$build/fablemoor" --plain "$work/LARGEST")
baseline=("$build/benchmarks/read-lines-baseline" "$work/LARGEST.ADV")
start=$(count "${player[@]}")
lines=$(count "${baseline[@]}")
ratio=$(awk -v a="$start" -v b="$lines" 'BEGIN { printf "%.2f", a / b }')
echo "start-up, largest database: $start instructions; reading its lines: $lines; ratio $ratio"
echo "peak RSS, largest database, plain mode: $(rss "${player[@]}") KiB"
bindings=$(LD_DEBUG=bindings "${player[@]}" </dev/null 2>&1 >/dev/null | grep -c 'binding file' || true)
terminal=$(LD_DEBUG=bindings "${player[@]}" </dev/null 2>&1 >/dev/null |
  grep 'binding file' | grep -cE 'libncurses|libtinfo' || true)
echo "dynamic symbol bindings at start-up: $bindings, of the terminal library: $terminal"
