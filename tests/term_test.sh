#!/usr/bin/env bash
# The real program stopped by the system: SIGTERM (as sent at power-off) while a scene
# runs must end the run through the normal shutdown, which stores save/config with the
# play time counted so far, and the process must exit with code 0.
#
#   term_test.sh PROGRAM RUNTIME_DIR [EMULATOR...]
#
# The handheld's test program never holds its quit chord here (TG_PAD_QUIT_FRAME far
# away) and reports its first frame, which under an emulator can take seconds.
# Exit code 77: cannot run here.
set -euo pipefail

program=$(realpath "$1") runtime=$2
shift 2
emulator=("$@")

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }

[ -e /usr/gp2x/gp2xmenu ] && skip "this machine has a /usr/gp2x/gp2xmenu"
game=$work/game
mkdir -p "$game"
cp -Rs "$(cd "$runtime" && pwd)"/. "$game"/
mkdir -p "$game/save" "$game/config" "$game/replay/0" "$game/replay/1" "$game/replay/2"
frame_log=$work/first-frame.log

cd "$game"
env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TG_PAD_QUIT_FRAME=1000000000 \
  TG_FIRST_FRAME_LOG="$frame_log" "${emulator[@]}" "$program" &
pid=$!
# Up to 60 s for a first frame where the program reports it, then one second of play.
for i in $(seq 600); do
  [ -s "$frame_log" ] && break
  [ ${#emulator[@]} -eq 0 ] && [ "$i" -ge 10 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
  sleep 0.1
done
sleep 1
[ -f save/config ] && fail "save/config was written before the stop request"
kill -TERM "$pid"
rc=
for i in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    set +e
    wait "$pid"
    rc=$?
    set -e
    break
  fi
  sleep 0.1
done
[ -n "$rc" ] || fail "still running 10 s after SIGTERM"
pid=
[ "$rc" = 0 ] || fail "exit code $rc after SIGTERM"
[ -f save/config ] || fail "save/config was not written"
size=$(stat -c %s save/config)
[ "$size" = 4096 ] || fail "save/config holds $size bytes, not 4096"
# Play time: frames, seconds, minutes, hours at entries 107..110.
read -r frames seconds minutes hours < <(od -An -t d4 -j $((107 * 4)) -N 16 save/config)
[ $((frames + seconds + minutes + hours)) -gt 0 ] || fail "no play time was stored"
echo "ok: stopped by SIGTERM, play time ${seconds} s ${frames} frames stored"
