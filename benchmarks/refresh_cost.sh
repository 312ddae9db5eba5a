#!/usr/bin/env bash
# Instructions the full-screen face's refresh costs, counted by callgrind on
# the cycle workload of make_ring.sh (80x25, 256 colours): a turn of plain
# mode (the real player, stdin from a file), a turn on the virtual screen with
# the terminal brought up to date once a turn (each command a whole line) and
# before every key (typed one at a time), and what one typed key adds; also
# the game on the virtual screen never shown, the part that is not the refresh. Each
# figure is the difference between 20 and 40 cycles, so start-up cancels out;
# callgrind repeats exactly. The driver also prints the bytes it would send.
# Usage: benchmarks/refresh_cost.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build=${1:-build/release}
if ! command -v valgrind >/dev/null; then
  echo "refresh_cost.sh: valgrind is not installed; install it to count instructions" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() {  # instructions of a command under callgrind; stdin from $input
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" <"$input" >"$work/out" \
    2>"$work/cg.log"
  grep -E 'Collected' "$work/cg.log" | awk '{print $NF}'
}
"$(dirname "$0")/make_ring.sh" "$work" 20 40
"$build/fablemoor-db" pack "$work/RING.fab" -o "$work/RING.ADV" >/dev/null
turns=200  # the commands of the 20 cycles between the two runs
keys=$(($(head -200 "$work/cycle-20.walkthrough" | wc -c)))  # typed keys, Enter included
per_turn() {  # instructions per turn of "$@" between the two lengths of play
  local short long
  input=$work/cycle-20.walkthrough; short=$(count "$@")
  input=$work/cycle-40.walkthrough; long=$(count "$@")
  echo $(((long - short) / turns))
}
plain=$(per_turn "$build/fablemoor" --plain --seed 1 "$work/RING")
alone=$(per_turn "$build/benchmarks/refresh-cost" "$work/RING" none)
lines=$(per_turn "$build/benchmarks/refresh-cost" "$work/RING" lines)
by_key=$(per_turn "$build/benchmarks/refresh-cost" "$work/RING" keys)
per_key=$(((by_key - lines) * turns / (keys - turns)))
ratio=$(awk -v a="$lines" -v b="$plain" 'BEGIN { printf "%.1f", a / b }')
echo "plain mode: $plain instructions per turn"
echo "the game on the virtual screen, never shown: $alone per turn"
echo "full screen, a whole line at once: $lines per turn (${ratio}x plain mode)"
echo "full screen, typed key by key: $by_key per turn; one typed key adds $per_key"
for mode in lines keys; do
  for erase in "" --no-bce; do
    "$build/benchmarks/refresh-cost" "$work/RING" $mode $erase <"$work/cycle-40.walkthrough" \
      | sed "s/^/model terminal, $mode${erase:+, $erase}: /"
  done
done
