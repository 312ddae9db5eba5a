#!/usr/bin/env bash
# Checks the layout of the C++ files, then builds and runs the whole test
# suite twice: an optimised build, and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; then runs each fuzz
# target briefly (FABLEMOOR_FUZZ_SECONDS each, 25 unless set), builds the web
# page and plays it in headless Chromium, and makes the Debian package and
# installs it into a throw-away root. Ends with one line counting the
# tests of all of them; a skipped test is listed with its reason.
# FABLEMOOR_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
jobs=${FABLEMOOR_JOBS:-$(nproc)}
export FABLEMOOR_JOBS=$jobs
status=0
passed=0
failed=0
skipped=()

# Adds the results of one CTest run, from its JUnit report, to the totals.
count_results() {
  local report=$1 build=$2 counts
  counts=$(awk '
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
                   state = $0; sub(/.*status="/, "", state); sub(/".*/, "", state); why = "" }
    /: Skipped$/ { getline why }
    /<\/testcase>/ { if (state == "run") p++; else if (state == "notrun") print "SKIP " name ": " why; else f++ }
    END { print "COUNT " p + 0 " " f + 0 }' "$report")
  while IFS= read -r line; do
    case $line in
      "COUNT "*) read -r _ p f <<<"$line"; passed=$((passed + p)); failed=$((failed + f)) ;;
      "SKIP "*) skipped+=("$build: ${line#SKIP }") ;;
    esac
  done <<<"$counts"
}

run_suite() {
  local dir=$1
  shift
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # The package test waits for the web page (below).
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --output-junit ctest-results.xml -LE package ||
    status=1
  count_results "$dir/ctest-results.xml" "$dir"
}

echo "=== layout (.clang-format) ==="
if scripts/check-format.sh; then passed=$((passed + 1)); else status=1 failed=$((failed + 1)); fi

run_suite build/release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFABLEMOOR_SANITIZE=ON \
  -DFABLEMOOR_BENCHMARKS=OFF

fuzzing="fuzz targets: skipped, clang++ is not installed"
if command -v clang++ >/dev/null || command -v clang++-14 >/dev/null; then
  # From the seeds alone, so that each run spends its time fuzzing.
  rm -rf build/fuzz/ci-found
  # The whole tree is built with clang there too, warnings being errors.
  if FUZZ_JOBS=$jobs FUZZ_FOUND=build/fuzz/ci-found FUZZ_WHOLE_TREE=1 \
    scripts/fuzz.sh all "${FABLEMOOR_FUZZ_SECONDS:-25}"; then
    fuzzing="fuzz targets: ${FABLEMOOR_FUZZ_SECONDS:-25} s each, no failure"
  else
    fuzzing="fuzz targets: FAILED (the clang build of the tree, or inputs in build/fuzz/crashes)"
    status=1
  fi
fi

# The web page against plain mode of build/release; a missing browser fails.
# Its tests count from the runner's summary; a failed build counts as one.
run_web() {
  echo "=== build/web ==="
  local report=build/web-test/results.tap p f
  mkdir -p build/web-test
  if ! scripts/build-web.sh || ! npm ci --prefix tests/web --no-audit --no-fund --loglevel=error; then
    status=1 failed=$((failed + 1))
    return
  fi
  (cd tests/web && node --test --test-reporter=tap browser_test.mjs) | tee "$report" || status=1
  p=$(awk '/^# pass /{print $3}' "$report")
  f=$(awk '/^# fail /{print $3}' "$report")
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-1}))
}
run_web

# The Debian package of build/release and the page: built, installed into a
# throw-away root, played there and checked by lintian.
echo "=== build/release: the Debian package ==="
ctest --test-dir build/release --output-on-failure -L package --output-junit ctest-package.xml ||
  status=1
count_results build/release/ctest-package.xml build/release

echo
for line in "${skipped[@]}"; do echo "skipped: $line"; done
echo "$fuzzing"
echo "$passed passed, $failed failed${skipped:+, ${#skipped[@]} skipped} (both builds and the web page)"
exit $status
