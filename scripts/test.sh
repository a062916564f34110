#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, builds everything and runs every test:
#   1. the desktop build (game, tools, generated data, plug-ins) and its tests;
#   2. the game and its tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. every fuzz target briefly (scripts/fuzz.sh; clang's libFuzzer);
#   4. the handheld program cross-built for ARM and tested under emulation — or,
#      where the ARM toolchain cannot be had, the handheld variant built for this
#      machine with the same tests;
#   5. the browser build (emscripten) tested in headless Chromium, skipped with a
#      message where emscripten or chromium cannot be installed.
# Ends with one line that adds up every test run. Compiles go through ccache, so a
# second run on the same machine rebuilds little.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc)

scripts/deps.sh xvfb xdotool imagemagick openbox x11-utils desktop-file-utils   # the real-window tests, the install check
if [ -x plugins/setup.sh ]; then
  plugins/setup.sh || echo "plug-in setup could not install everything; the Windows plug-in tests will be skipped"
fi

# Every compile (CMake reads these) goes through ccache when it is there.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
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

stage "desktop build"
# Options said out loud: the play command configures the same folder without tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTG_BUILD_TESTS=ON -DTG_BUILD_PLUGINS=ON \
  -DTG_BUILD_TOOLS=ON -DTG_GENERATE_DATA=ON -DTG_BUILD_BENCH=ON >/dev/null  # benchmarks build, not run
cmake --build build -j"$JOBS"
run_ctest build

stage "sanitizers"
cmake -S . -B build-asan -DTG_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DTG_GENERATE_DATA=OFF \
  -DTG_RUNTIME_DIR="$ROOT/build/runtime" >/dev/null
cmake --build build-asan -j"$JOBS"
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
  fi
  [ "$rc" -eq 0 ] || status=1
fi
if [ "$arm_ran" -eq 0 ]; then
  stage "handheld variant on this machine"
  cmake -S . -B build-gp2x -DTG_GP2X=ON -DTG_BUILD_TOOLS=OFF -DTG_BUILD_PLUGINS=OFF \
    -DTG_RUNTIME_DIR="$ROOT/build/runtime" >/dev/null
  cmake --build build-gp2x -j"$JOBS"
  run_ctest build-gp2x
fi

if [ -x scripts/web-test.sh ]; then
  stage "browser build in headless Chromium"
  set +e
  TG_WEB_RUNTIME="$ROOT/build/runtime" scripts/web-test.sh
  rc=$?
  set -e
  if [ -f build-web/test-summary.txt ]; then
    read -r p f < build-web/test-summary.txt
    passed=$((passed + p))
    failed=$((failed + f))
  fi
  [ "$rc" -eq 0 ] || status=1
fi

stage "done"
echo "all: $passed passed, $failed failed"
exit $status
