#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, builds everything and runs every test:
#   1. the desktop build (game, tools, generated data, plug-ins) and its tests;
#   2. the game and its tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. every fuzz target briefly (scripts/fuzz.sh; clang's libFuzzer);
#   4. the handheld program cross-built for ARM and tested under emulation — or,
#      where the ARM toolchain cannot be had, the handheld variant built for this
#      machine with the same tests;
#   5. the browser build (emscripten) tested in headless Chromium, skipped with a
#      message where emscripten or chromium cannot be installed;
#   6. the installed tree, the handheld package and the page's data against the
#      desktop runtime tree, file for file (scripts/data-check.sh).
# Ends with one line that adds up every test run. Compiles go through ccache, so a
# second run on the same machine rebuilds little.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
JOBS=$(nproc)

scripts/deps.sh xvfb xdotool imagemagick openbox x11-utils desktop-file-utils   # the real-window tests, the install check
if [ -x plugins/setup.sh ]; then
  plugins/setup.sh || echo "plug-in setup could not install everything; the Windows plug-in tests will be skipped"
fi

# Every compile goes through ccache when it is there.
tg_ccache
t0=$(date +%s)
stage() { echo "== $1 (at $(( $(date +%s) - t0 )) s)"; }

passed=0
failed=0
status=0
# Runs ctest in a build folder and adds its counts to the totals.
run_ctest() {
  local dir=$1 log
  log=$(mktemp)
  set +e
  (cd "$dir" && ctest -j"$JOBS" --output-on-failure --timeout 600) 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local nfail total
    nfail=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/')
    passed=$((passed + total - nfail))
    failed=$((failed + nfail))
  fi
  [ "$rc" -eq 0 ] || status=1
  rm -f "$log"
}

# Every build is a CMake preset (CMakePresets.json); the benchmarks build, they do not run.
stage "desktop build"
cmake --preset desktop >/dev/null
cmake --build --preset desktop -j"$JOBS"
run_ctest build

stage "sanitizers"
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers -j"$JOBS"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build-asan

stage "fuzzing, briefly"
# Every fuzz target for a few seconds from the seed corpus; one line per target.
set +e
fuzz_log=$(FUZZ_JOBS=$JOBS scripts/fuzz.sh 15 2>&1)
rc=$?
set -e
echo "$fuzz_log"
passed=$((passed + $(echo "$fuzz_log" | grep -c ', 0 findings$' || true)))
failed=$((failed + $(echo "$fuzz_log" | grep -E '^fuzz [a-z]+:' | grep -vc ', 0 findings$' || true)))
[ "$rc" -eq 0 ] || status=1

arm_ran=0
if [ -x scripts/arm-test.sh ]; then
  stage "handheld program for ARM"
  set +e
  scripts/arm-test.sh
  rc=$?
  set -e
  if [ -f build-arm/ctest-summary.txt ]; then
    arm_ran=1
    read -r p f < build-arm/ctest-summary.txt
    passed=$((passed + p))
    failed=$((failed + f))
  elif [ "$rc" -ne 0 ]; then
    echo "handheld ARM build failed: counted as one failed test"
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
fi
if [ "$arm_ran" -eq 0 ]; then
  stage "handheld variant on this machine"
  cmake --preset handheld-host >/dev/null
  cmake --build --preset handheld-host -j"$JOBS"
  run_ctest build-gp2x
fi

if [ -x scripts/web-test.sh ]; then
  stage "browser build in headless Chromium"
  set +e
  scripts/web-test.sh
  rc=$?
  set -e
  if [ -f build-web/test-summary.txt ]; then
    read -r p f < build-web/test-summary.txt
    passed=$((passed + p))
    failed=$((failed + f))
  elif [ "$rc" -ne 0 ]; then
    echo "browser build failed: counted as one failed test"
    failed=$((failed + 1))
  fi
  [ "$rc" -eq 0 ] || status=1
fi

stage "shipped data against the desktop runtime tree"
# The installed tree, the handheld package and the page carry build/runtime file for file.
set +e
data_log=$(scripts/data-check.sh 2>&1)
rc=$?
set -e
echo "$data_log"
passed=$((passed + $(echo "$data_log" | grep -cE '^data [a-z]+: [0-9]+ files same' || true)))
failed=$((failed + $(echo "$data_log" | grep -c '^data .*: DIFFERS' || true)))
[ "$rc" -eq 0 ] || status=1

stage "done"
echo "all: $passed passed, $failed failed"
exit $status
