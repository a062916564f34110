#!/usr/bin/env bash
# Builds and runs the benchmarks, then counts the instructions of one frame of each
# kind with callgrind and prints them against the handheld's budget (a 200 MHz ARM
# core without FPU: about 3 million instructions per 1/60 s frame; x86 instruction
# counts stand in for its own).
#   scripts/bench.sh                 benchmarks, then the frame table
#   scripts/bench.sh --frames-only   the frame table alone
# Other arguments go to the benchmark program (e.g. --benchmark_format=csv).
# BUILD_DIR chooses the build folder (default: build, the CMake preset desktop's, as the
# test command uses).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
scripts/deps.sh valgrind
BUILD=${BUILD_DIR:-build}
FRAMES=${FRAMES:-36}
BUDGET=3000000

frames_only=0
if [ "${1:-}" = "--frames-only" ]; then frames_only=1; shift; fi

tg_ccache
cmake --preset desktop -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target tg_bench tg_frame_cost >/dev/null

if [ "$frames_only" -eq 0 ]; then
  "$BUILD/bench/tg_bench" "$@"
  echo
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Instructions of one frame: the program runs FRAMES frames of a kind after one
# first frame, callgrind collects only inside the function that draws one of them.
count() {
  local kind=$1 fn=$2 log
  log="$out/$kind.log"
  valgrind --tool=callgrind --callgrind-out-file="$out/$kind.out" --collect-atstart=no \
    --toggle-collect="$fn" "$BUILD/bench/tg_frame_cost" "$kind" "$FRAMES" >"$out/$kind.txt" 2>"$log"
  local ir
  ir=$(sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$log")
  echo $((${ir:-0} / (FRAMES + 1)))
}
allocs() { "$BUILD/bench/tg_frame_cost" "$1" "$FRAMES" | sed -nE 's/.*frames, ([0-9]+) allocations.*/\1/p'; }

printf '%-46s %12s %9s %14s\n' "frame ($FRAMES of each)" "instructions" "of 3 M" "allocations"
row() {
  local label=$1 kind=$2 fn=$3 ir a
  ir=$(count "$kind" "$fn")
  a=$(allocs "$kind")
  printf '%-46s %12d %8d%% %14s\n' "$label" "$ir" $((ir * 100 / BUDGET)) "${a:-n/a}/$FRAMES"
}
row "play frame (typical stage)" play 'PlayFrame*'
row "turn frame, average over a quarter turn" turn 'TurnFrame*'
row "turn frame at 45 degrees" turn45 'TurnFrame*'
row "turn snapshot (bak_make)" snapshot 'SnapshotFrame*'
row "crowded frame (50 items, 30 snacks, 80 sparks)" crowded 'CrowdedFrame*'
