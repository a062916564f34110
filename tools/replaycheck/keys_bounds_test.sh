#!/usr/bin/env bash
# Key scripts that would cost gigabytes or minutes are refused at once, and a long
# run's line is read whole as one run.
# Usage: keys_bounds_test.sh TG_REPLAYCHECK RUNTIME STAGE_SOURCE (a stage the
# script "R:165 RJ:25 R:40 J:10 RJ:12 -:20 R:200" clears).
set -euo pipefail
check=$1 runtime=$2 stage=$3
t=$(mktemp -d /tmp/tg_keys_XXXXXX)
trap 'rm -rf "$t"' EXIT
mkdir -p "$t/s/1"
cp "$stage" "$t/s/1/1.txt"
clear='R:165 RJ:25 R:40 J:10 RJ:12 -:20 R:200'
fail=0
# case NAME EXPECTED-STATUS PATTERN: runs the checker on $t/s/1/1.keys within 20 s.
case_() {
  local name=$1 want=$2 pattern=$3 out rc=0
  out=$(cd "$t" && timeout 20 "$check" --runtime "$runtime" --keys s/1/1.keys 2>&1) || rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: status $rc (want $want), output:"
    head -c 2000 <<<"$out"
    echo
    fail=1
  else
    echo "ok $name"
  fi
}

# 256 KB of full-length segments on one line: refused, not played for minutes.
{ for _ in $(seq 32768); do printf -- '-:36000 '; done; echo; } >"$t/s/1/1.keys"
case_ "frames past a replay's length" 2 "run 1 is not a key script: more than 36000 frames"
# 36001 empty segments: as many segments as frames at most.
{ for _ in $(seq 36001); do printf -- '-:0 '; done; echo; } >"$t/s/1/1.keys"
case_ "segments past a replay's length" 2 "run 1 is not a key script: more than 36000 frames or segments"
# More runs than a file may hold.
for _ in $(seq 17); do echo 'R:1'; done >"$t/s/1/1.keys"
case_ "too many runs" 2 "more than 16 runs"
# A line of 80 KB is one run, read whole: it clears, and there is no second run.
{ printf '%s' "$clear"; for _ in $(seq 20000); do printf ' -:0'; done; echo; } >"$t/s/1/1.keys"
case_ "a long line is one run" 0 "run 1: clear at play frame 428"
if (cd "$t" && "$check" --runtime "$runtime" --keys s/1/1.keys 2>&1 | grep -q "run 2"); then
  echo "FAIL a long line is one run: a second run was read"
  fail=1
fi
exit $fail
