#!/usr/bin/env bash
# Writes the cycle workload into DIR: RING.fab, a ring of 20 places with one
# object in each, and cycle-N.walkthrough files of N repeats of a ten-command
# cycle (look, take, inventory, move, drop, move, move, take, move, drop) that
# ends where it began, so that every cycle after the first costs the same.
# Usage: benchmarks/make_ring.sh DIR N...
set -euo pipefail
dir=$1
shift
{
  echo "header: The ring"
  echo "intro"
  echo "  text: Twenty rooms in a ring."
  for p in $(seq 1 20); do
    east=$((p % 20 + 1))
    west=$(((p + 18) % 20 + 1))
    echo "place $p"
    echo "  short: in room $p."
    echo "  long: You are in room $p of the ring. Doors lead east and west."
    echo "  east: $east"
    echo "  west: $west"
  done
  for o in $(seq 1 20); do
    echo "object $o"
    echo "  description: a stone marked $o"
    echo "  noun: stone$o"
    echo "  examine: A smooth stone with the number $o on it."
    echo "  place: $o"
  done
} >"$dir/RING.fab"
for n in "$@"; do
  for _ in $(seq 1 "$n"); do
    printf '%s\n' LOOK "TAKE STONE1" INVENTORY EAST "DROP STONE1" EAST WEST "TAKE STONE1" \
      WEST "DROP STONE1"
  done >"$dir/cycle-$n.walkthrough"
done
