#!/usr/bin/env bash
# Times `fablemoor-db solve` on one core: wall time, peak resident memory,
# outcome and states explored, for the demo, three small adventures whose whole
# space the solver explores, and the largest database (200 places, 120
# objects, 200 rules) with the default budget.
# Usage: benchmarks/solve_benchmark.sh [BUILD_DIR]   (a Release build)
set -euo pipefail
build=${1:-build/release}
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

printf '%-22s %9s %12s  %s\n' "adventure" "seconds" "peak RSS KiB" "outcome"
run() {  # name, file
  local status=0
  /usr/bin/time -f "%e %M" -o "$work/time" taskset -c 0 "$build/fablemoor-db" solve "$2" \
    -o "$work/route" >/dev/null 2>"$work/report" || status=$?
  read -r seconds rss < <(tail -1 "$work/time")
  printf '%-22s %9s %12s  %s\n' "$1" "$seconds" "$rss" \
    "$(grep -v -e '^fablemoor-db' "$work/report" | head -1 | sed 's/^[^:]*: //') (exit $status)"
}
run demo "$source_dir/adventures/demo.fab"
run gated "$work/gated.fab"
run dead-end "$work/dead-end.fab"
run unwinnable "$work/unwinnable.fab"
run largest "$work/LARGEST.ADV"
