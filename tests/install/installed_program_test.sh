#!/usr/bin/env bash
# The installed game as a player and a packager get it. Installs the build into a
# throw-away prefix and checks the files a desktop expects (desktop entry, icon,
# manual page); then starts bin/tumblegate from an empty folder in a real X window
# (Xvfb with a window manager, on a machine without a sound device): it makes its
# game folder under XDG_DATA_HOME, says in one line that there is no sound,
# Alt+Enter fills the screen at a whole-number scale and comes back, and Escape
# ends it with save/config written. The settings command installed beside it works
# on the same folder.
# Usage: installed_program_test.sh BUILD_DIR. Exit 77 (skipped) where Xvfb, xdotool,
# openbox or ImageMagick are missing.
set -euo pipefail
build=$1
t=$(mktemp -d /tmp/tg_install_XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$t"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

P=$t/usr
cmake --install "$build" --prefix "$P" >/dev/null
for f in bin/tumblegate bin/tumblegate-settings libexec/tumblegate/tumblegate \
         share/tumblegate/image/color.bmp share/tumblegate/sound/se/jump.wav share/tumblegate/data/1 \
         share/tumblegate/save/target share/applications/tumblegate.desktop \
         share/icons/hicolor/64x64/apps/tumblegate.png share/man/man6/tumblegate.6; do
  [ -e "$P/$f" ] || fail "not installed: $f"
done
[ ! -e "$P/share/tumblegate/icon" ] || fail "the icon's build folder was installed as game data"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$P/share/applications/tumblegate.desktop" || fail "desktop entry not valid"
else
  echo "note: desktop-file-validate missing, desktop entry not validated"
fi
if command -v groff >/dev/null; then
  warnings=$(groff -t -man -Tutf8 -ww -z "$P/share/man/man6/tumblegate.6" 2>&1)
  [ -z "$warnings" ] || fail "manual page: $warnings"
fi

for tool in Xvfb xdotool openbox import; do
  command -v $tool >/dev/null || { echo "skipped: $tool missing"; exit 77; }
done
CONVERT=/usr/bin/convert

# A screen whose best fit for 320x240 is not a whole number (4.375).
Xvfb -displayfd 5 -screen 0 1400x1050x24 -nolisten tcp 5>"$t/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$t/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$t/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir "$t/empty" "$t/home"
cd "$t/empty"
unset SDL_VIDEODRIVER SDL12COMPAT_WINDOW_SCALING SDL12COMPAT_SCALE_METHOD TUMBLEGATE_HOME
# ALSA asked for a card that no machine has: the same as a machine without sound.
HOME=$t/home XDG_DATA_HOME=$t/xdg SDL_AUDIODRIVER=alsa ALSA_CARD=99 \
  "$P/bin/tumblegate" >"$t/out" 2>"$t/err" &
game=$!
pids+=($game)
wid=$(timeout 20 xdotool search --sync --name '^Tumblegate$' | head -n 1)
[ -n "$wid" ] || fail "no game window"

geometry() { xdotool getwindowgeometry --shell "$wid" | awk -F= '/WIDTH|HEIGHT/ {printf "%s%s", $2, (NR==0?"":" ")}' | sed 's/ $//;s/ /x/'; }
# Waits up to 5 s for the window to take the size $1.
wait_size() {
  for _ in $(seq 50); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
  fail "window is $(geometry), expected $1"
}
key() {  # held long enough for the game's once-a-frame sampling
  xdotool keydown "$@"; sleep 0.2
  local k; for k in $(printf '%s\n' "$@" | tac); do xdotool keyup "$k"; done; sleep 0.2
}

wait_size 1280x960          # the launcher's whole factor for this screen: 4
key z                       # past the logo to the title, a picture to the edges
sleep 1
key alt Return
wait_size 1400x1050
import -window root "$t/full.png"
picture=$($CONVERT "$t/full.png" -bordercolor black -border 1 -trim -format '%wx%h%O' info:)
[ "$picture" = "1280x960+61+46" ] || fail "full-screen picture $picture, expected 1280x960 centred (4x)"
key alt Return
wait_size 1280x960

key Escape
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end on Escape"
wait "$game" || fail "the game ended with status $?"

dir=$t/xdg/tumblegate
[ "$(stat -c %s "$dir/save/config")" = 4096 ] || fail "no 4096-byte save/config in $dir"
[ -L "$dir/image" ] && [ -f "$dir/replay/0/replay_data_1.dat" ] || fail "game folder not prepared"
[ -z "$(ls -A "$t/empty")" ] || fail "files written into the starting folder: $(ls -A "$t/empty")"
[ ! -e "$t/home/.local" ] || fail "the game folder was made under HOME despite XDG_DATA_HOME"
[ "$(wc -l <"$t/err")" = 1 ] && grep -q "no sound device" "$t/err" || fail "standard error: $(cat "$t/err")"

# The settings command installed beside it works on the same folder.
XDG_DATA_HOME=$t/xdg HOME=$t/home "$P/bin/tumblegate-settings" set world 2 >/dev/null
XDG_DATA_HOME=$t/xdg HOME=$t/home "$P/bin/tumblegate-settings" show | grep -q "^  world *2 " || fail "world 2 not shown"
echo "installed program: ok"
