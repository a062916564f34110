#!/usr/bin/env bash
# Builds the handheld program for ARM and runs, under qemu-arm with SDL's dummy drivers,
# the handheld build's whole test program and the exit-path tests; then packages it.
# Skips (exit 0, with a message) only when the cross toolchain cannot be had here.
#
#   scripts/arm-test.sh
#   TG_ARM_BUILD=DIR, TG_RUNTIME_DIR=DIR, TG_HOST_BUILD=DIR   as for scripts/arm-build.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TG_ARM_BUILD:-$root/build-arm}
start=$(date +%s)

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
: > "$report"
# Each test of the handheld build runs in its own qemu process.
TG_ARM_REPORT=$report ctest --test-dir "$build" --output-on-failure --timeout 120 -j "$(nproc)"
done_at=$(date +%s)

first_frame=$(sed -n 's/^first_frame_ms //p' "$report" | head -n 1)
echo "arm-test: build $((built - start)) s, tests $((done_at - built)) s;" \
  "first frame ${first_frame:-?} ms after launch under qemu"
