#!/usr/bin/env bash
# Plays a walkthrough in plain mode with a fixed seed and compares the
# transcript with the expected one; a difference fails with a unified diff.
# Usage: play_walkthrough.sh PLAYER ADVENTURE WALKTHROUGH EXPECTED [SEED]
set -euo pipefail
player=$1 adventure=$2 walkthrough=$3 expected=$4 seed=${5:-1}
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
status=0
"$player" --plain --seed "$seed" "$adventure" <"$walkthrough" >"$actual" || status=$?
if ! diff -u --label expected --label actual "$expected" "$actual"; then
  echo "The transcript of $walkthrough changed (see the diff above). If the change is"
  echo "intended, refresh it with: $player --plain --seed $seed $adventure < $walkthrough > $expected"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "The player exited with status $status"
  exit 1
fi
echo "walkthrough: transcript as expected ($(wc -l <"$expected") lines)"
