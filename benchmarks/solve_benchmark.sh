#!/usr/bin/env bash
# Times `fablemoor-db solve`: first on one core with a fixed budget, for the
# states a second per core and the bytes a state (peak resident memory over
# the states stored); then with the default budget on every core, for the wall
# time, the peak memory and the outcome: the demo, three small adventures
# whose whole space the solver explores, and the largest database (200
# places, 120 objects, 200 rules). With a second build directory (an older
# build of the tool) its figures follow for comparison; an older tool without
# --threads runs on one core.
# Usage: benchmarks/solve_benchmark.sh [BUILD_DIR [OLD_BUILD_DIR]]   (Release builds)
set -euo pipefail
build=${1:-build/release}
old_build=${2:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/benchmarks/make-largest-adventure" "$work"

cat >"$work/gated.fab" <<'FAB'
place hall
  short: in the hall.
  east: corridor
place corridor
  short: in a dark corridor.
  dark: yes
  east: door
  west: hall
place door
  short: at the door.
  west: corridor
  south: outside if pull-lever is 1
place outside
  short: outside.
object lamp
  noun: lamp
  place: hall
  kind: B
rule pull-lever
  place: door
  verb: pull
  noun: lever
finale
  place: outside
  rule: pull-lever
FAB
cat >"$work/dead-end.fab" <<'FAB'
place hall
  short: in the hall.
  east: yard if unlock-door is 1
  north: pit
place yard
  short: in the yard.
  west: hall
place pit
  short: in a pit.
  deadly: yes
object key
  noun: key
  place: hall
  kind: A
rule unlock-door
  place: hall
  verb: unlock
  noun: door
  needs: key
finale
  place: yard
FAB
cat >"$work/unwinnable.fab" <<'FAB'
place hall
  short: in the hall.
  east: yard
place yard
  short: in the yard.
  west: hall
place garden
  short: in the garden.
object stone
  noun: stone
  place: yard
finale
  place: garden
FAB

per_core() {  # tool, name, file: one core, a budget of two million states
  local tool=$1 threads=()
  "$tool" --help | grep -q -- --threads && threads=(--threads 1)
  /usr/bin/time -f "%e %M" -o "$work/time" taskset -c 0 "$tool" solve "$3" --full-states 2000000 \
    --max-states 2000000 "${threads[@]}" -o "$work/route" >/dev/null 2>"$work/report" || true
  read -r seconds rss < <(tail -1 "$work/time")
  local states
  states=$(grep -o 'explored [0-9]* states' "$work/report" | head -1 | grep -o '[0-9]*')
  states=$(grep -o 'with every command explored [0-9]*' "$work/report" | grep -o '[0-9]*$' ||
    echo "$states")
  printf '%-22s %12s %14s %10s\n' "$2" "$(awk -v n="$states" -v s="$seconds" \
    'BEGIN { printf "%.0f", n / (s > 0 ? s : 0.01) }')" \
    "$(awk -v r="$rss" -v n="$states" 'BEGIN { printf "%.0f", r * 1024 / n }')" "$states"
}
whole() {  # tool, name, file: every core, the default budget
  local status=0
  /usr/bin/time -f "%e %M" -o "$work/time" "$1" solve "$3" -o "$work/route" >/dev/null \
    2>"$work/report" || status=$?
  read -r seconds rss < <(tail -1 "$work/time")
  printf '%-22s %9s %12s  %s\n' "$2" "$seconds" "$rss" \
    "$(grep -v -e '^fablemoor-db' "$work/report" | head -1 | sed 's/^[^:]*: //') (exit $status)"
}
report() {  # build directory
  local tool=$1/fablemoor-db
  echo "== $tool"
  printf '%-22s %12s %14s %10s\n' "one core" "states/s" "bytes/state" "states"
  per_core "$tool" demo "$source_dir/adventures/demo.fab"
  per_core "$tool" largest "$work/LARGEST.ADV"
  printf '%-22s %9s %12s  %s\n' "default budget" "seconds" "peak RSS KiB" "outcome"
  whole "$tool" demo "$source_dir/adventures/demo.fab"
  whole "$tool" gated "$work/gated.fab"
  whole "$tool" dead-end "$work/dead-end.fab"
  whole "$tool" unwinnable "$work/unwinnable.fab"
  whole "$tool" largest "$work/LARGEST.ADV"
}
report "$build"
if [[ -n $old_build ]]; then report "$old_build"; fi
