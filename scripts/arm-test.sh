#!/usr/bin/env bash
# Builds the handheld program for ARM and runs, under qemu-arm with SDL's dummy drivers,
# the handheld build's whole test program and the exit-path tests; then packages it.
# Skips (exit 0, with a message) only when the cross toolchain cannot be had here.
#
#   scripts/arm-test.sh
#   TG_ARM_BUILD=DIR, TG_RUNTIME_DIR=DIR, TG_HOST_BUILD=DIR   as for scripts/arm-build.sh
#
# Leaves "PASSED FAILED" (the test counts) in build-arm/ctest-summary.txt.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TG_ARM_BUILD:-$root/build-arm}
start=$(date +%s)
rm -f "$build/ctest-summary.txt"

set +e
"$root/scripts/arm-build.sh"
rc=$?
set -e
if [ "$rc" = 3 ]; then
  echo "SKIP: handheld ARM build: the cross toolchain or the armel packages cannot be had here"
  exit 0
fi
[ "$rc" = 0 ] || { echo "arm-test: the ARM build failed" >&2; exit "$rc"; }
built=$(date +%s)

report=$build/arm-report.txt
log=$build/ctest.log
: > "$report"
# Each test of the handheld build runs in its own qemu process; emulation makes the
# longest (the soak, every stage of an area played twice) take minutes.
set +e
TG_ARM_REPORT=$report ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$(nproc)" \
  2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e
done_at=$(date +%s)

summary=$(sed -nE 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n 1)
if [ -n "$summary" ]; then
  read -r nfailed total <<< "$summary"
  echo "$((total - nfailed)) $nfailed" > "$build/ctest-summary.txt"
fi

first_frame=$(sed -n 's/^first_frame_ms //p' "$report" | head -n 1)
echo "arm-test: build $((built - start)) s, tests $((done_at - built)) s;" \
  "first frame ${first_frame:-?} ms after launch under qemu"
exit "$rc"
