#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's bounds checks) in
# build/fuzz and runs one of them, or each in turn for "all", for SECONDS
# (60 unless given). Each starts from its seeds in fuzz/corpus/TARGET and its
# dictionary fuzz/TARGET.dict; inputs it finds are kept for the next run in
# build/fuzz/found/TARGET (or FUZZ_FOUND/TARGET), and an input that breaks a
# target is written to build/fuzz/crashes/TARGET/ (add it to
# fuzz/corpus/TARGET once fixed, so the test suite replays it). The whole
# output of a run is in build/fuzz/logs/TARGET.log; its summary is printed,
# and the end of the log when the target failed. Options after "--" go to libFuzzer.
# With FUZZ_WHOLE_TREE=1 (as scripts/test.sh runs it) every target of the tree
# is built there first, the programs, tests and benchmarks too, so that clang
# with -Werror compiles all of the code, not only what the fuzz targets link.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(database_loader game_state adventure_source typed_commands key_decoder autosave)
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all [SECONDS] [-- LIBFUZZER-OPTIONS]" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
fi
target=$1
shift
seconds=60
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  seconds=$1
  shift
fi
[ $# -gt 0 ] && [ "$1" = "--" ] && shift
if [ "$target" = all ]; then
  chosen=("${targets[@]}")
else
  case " ${targets[*]} " in
    *" $target "*) chosen=("$target") ;;
    *) echo "fuzz.sh: no target '$target' (targets: ${targets[*]})" >&2; exit 2 ;;
  esac
fi
compiler=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$compiler" ]; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
build=build/fuzz
found=${FUZZ_FOUND:-$build/found}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFABLEMOOR_FUZZ=ON -DFABLEMOOR_TESTS=ON -DFABLEMOOR_BENCHMARKS=ON >/dev/null
if [ "${FUZZ_WHOLE_TREE:-0}" = 1 ]; then
  echo "=== the whole tree with $compiler (-Werror) in $build ==="
  cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}"
fi
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target "${chosen[@]/#/fuzz_}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for name in "${chosen[@]}"; do
  echo "=== fuzz $name for ${seconds}s ==="
  mkdir -p "$found/$name" "$build/crashes/$name" "$build/logs"
  log="$build/logs/$name.log"
  # The largest input: a demo-sized database or source, a few game-state
  # files, a long command stream, the bytes the key decoder reads.
  case $name in
    database_loader | adventure_source) max_len=20000 ;;
    game_state) max_len=8192 ;;
    autosave) max_len=16384 ;;
    typed_commands) max_len=2048 ;;
    key_decoder) max_len=257 ;;
  esac
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -dict="fuzz/$name.dict" -artifact_prefix="$build/crashes/$name/" \
    "$@" "$found/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    grep -E "INITED|DONE|^stat::" "$log" || true
  else
    tail -n 60 "$log"
    echo "fuzz.sh: $name failed; the input is in $build/crashes/$name/" >&2
    status=1
  fi
done
exit $status
