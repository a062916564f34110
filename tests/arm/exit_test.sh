#!/usr/bin/env bash
# The handheld program's way out, run for real under qemu: the quit chord ends the scene
# loop, the shutdown writes save/config, and the process changes to /usr/gp2x and becomes
# /usr/gp2x/gp2xmenu.
#
#   exit_test.sh menu   PROGRAM RUNTIME_DIR STANDIN_SOURCE HOST_CC EMULATOR...
#   exit_test.sh nomenu PROGRAM RUNTIME_DIR STANDIN_SOURCE HOST_CC EMULATOR...
#
# menu:   /usr/gp2x/gp2xmenu is the stand-in menu program, placed by an overlay on /usr in
#         a private mount namespace (qemu-arm -L does not apply its prefix to chdir or
#         execve, so the folder has to exist for real). The stand-in must run in the game's
#         process, started as argv[0] = its path, with no arguments, in /usr/gp2x.
# nomenu: there is no menu program: the exec fails, and the program returns normally with
#         exit code 0.
# PROGRAM is the handheld build linked with pad_script.cpp. Exit code 77: cannot run here.
set -euo pipefail

if [ "${1:-}" = --inside ]; then
  # Inside the private mount namespace: /usr gets the stand-in, then the game runs in the
  # shell's own process so that its process id is the one the test recorded.
  shift
  upper=$1 scratch=$2 game=$3 pidfile=$4; shift 4
  mount --make-rprivate /
  mount -t overlay overlay -o "lowerdir=/usr,upperdir=$upper,workdir=$scratch" /usr
  cd "$game"
  echo $$ > "$pidfile"
  exec "$@"
fi

mode=$1 program=$2 runtime=$3 standin=$4 host_cc=$5
shift 5
emulator=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*" >&2; exit 77; }

# The game's folder as it is installed on the handheld: the data tree beside the
# program's save folders (the program creates no directories).
game=$work/game
mkdir -p "$game"
cp -Rs "$(cd "$runtime" && pwd)"/. "$game"/
mkdir -p "$game/save" "$game/config" "$game/replay/0" "$game/replay/1" "$game/replay/2"
record=$work/menu.record
frame_log=$work/first-frame.log
run=(env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TG_PAD_QUIT_FRAME=3
     TG_MENU_RECORD="$record" TG_FIRST_FRAME_LOG="$frame_log" "${emulator[@]}" "$program")

check_config() {
  [ -f "$game/save/config" ] || fail "save/config was not written before the hand-over"
  local size
  size=$(stat -c %s "$game/save/config")
  [ "$size" = 4096 ] || fail "save/config holds $size bytes, not 4096"
}

report_first_frame() {
  local launched=$1 shown
  shown=$(sed -n 's/^first_frame_us //p' "$frame_log" 2>/dev/null | head -n 1)
  [ -n "$shown" ] || fail "no frame was presented"
  local ms=$(( (shown - launched) / 1000 ))
  echo "first frame ${ms} ms after launch"
  if [ -n "${TG_ARM_REPORT:-}" ]; then echo "first_frame_ms $ms" >> "$TG_ARM_REPORT"; fi
}

case $mode in
  menu)
    if [ "$(id -u)" = 0 ]; then ns=(unshare -m); else ns=(unshare -r -m); fi
    "${ns[@]}" true 2>/dev/null ||
      skip "a private mount namespace is needed (root, or unprivileged user namespaces)"
    mkdir -p "$work/upper/gp2x" "$work/scratch"
    "$host_cc" -O2 -o "$work/upper/gp2x/gp2xmenu" "$standin"
    set +e
    timeout 120 "${ns[@]}" -- bash "$0" --inside "$work/upper" "$work/scratch" "$game" \
      "$work/pid" "${run[@]}"
    rc=$?
    set -e
    [ -f "$work/pid" ] || skip "the overlay on /usr could not be mounted here"
    [ "$rc" = 0 ] || fail "exit code $rc"
    [ -f "$record" ] || fail "the menu program was not started"
    expected="pid=$(cat "$work/pid")
argc=1
argv0=/usr/gp2x/gp2xmenu
cwd=/usr/gp2x"
    [ "$(cat "$record")" = "$expected" ] ||
      fail "the menu program was started as
$(cat "$record")
expected
$expected"
    check_config
    ;;
  nomenu)
    [ -e /usr/gp2x/gp2xmenu ] && skip "this machine has a /usr/gp2x/gp2xmenu"
    launched=$(date +%s%6N)
    set +e
    (cd "$game" && timeout 120 "${run[@]}")
    rc=$?
    set -e
    [ "$rc" = 0 ] || fail "exit code $rc after the failed hand-over"
    [ ! -e "$record" ] || fail "a menu program ran"
    check_config
    report_first_frame "$launched"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "ok: $mode"
