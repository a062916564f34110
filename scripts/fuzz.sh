#!/usr/bin/env bash
# Fuzzes every file the game reads: builds the libFuzzer targets of tests/fuzz with
# Debian's clang (AddressSanitizer + UndefinedBehaviorSanitizer), then runs each for
# SECONDS (default 180) from the committed seed corpus, and prints one line per
# target with its executions and findings. Exits non-zero when any target found a
# crash, a leak, a sanitizer report, a hang or a runaway allocation; the input that
# did it is kept in build-fuzz/findings/.
# The targets are built by the CMake preset fuzz, the plug-ins' pattern matcher among them.
#   scripts/fuzz.sh [SECONDS]        FUZZ_JOBS=N runs N targets at once (default 1)
#   FUZZ_TARGETS="config stage" limits the run to those targets.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
ROOT=$PWD
SECONDS_EACH=${1:-180}
JOBS=${FUZZ_JOBS:-1}
TARGETS=${FUZZ_TARGETS:-"config worksav target stage replay debugtxt picture sound runcode sharecode wildcmp keys stagetext keyscript"}

scripts/deps.sh clang libclang-rt-14-dev >/dev/null
tg_host_runtime >/dev/null  # the stage data the targets play on
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)" >/dev/null

mkdir -p build-fuzz/findings build-fuzz/logs
run_one() {
  local t=$1 corpus=$ROOT/build-fuzz/corpus/$1 log=$ROOT/build-fuzz/logs/$1.log
  mkdir -p "$corpus"
  cp -n tests/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  local before rc=0 opts=()
  # The pattern matcher's inputs are a value and a pattern, both short.
  case $t in wildcmp) opts=(-max_len=256) ;; esac
  before=$(ls build-fuzz/findings | grep -c "^$t-" || true)
  ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=0} \
    build-fuzz/tests/fuzz/fuzz_"$t" "$corpus" -max_total_time="$SECONDS_EACH" -timeout=20 \
    "${opts[@]}" -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$ROOT/build-fuzz/findings/$t-" \
    >"$log" 2>&1 || rc=$?
  local execs found
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  found=$(( $(ls build-fuzz/findings | grep -c "^$t-" || true) - before ))
  [ "$rc" -ne 0 ] && [ "$found" -eq 0 ] && found=1
  echo "fuzz $t: ${execs:-0} executions in $SECONDS_EACH s, $found findings"
  [ "$found" -eq 0 ]
}

status=0
pids=()
for t in $TARGETS; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$JOBS" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ "$status" -eq 0 ] || echo "fuzz: findings kept in build-fuzz/findings (logs in build-fuzz/logs)"
exit $status
