#!/bin/sh
# Starts Tumblegate from any folder. Prepares the per-user game folder
# ($TUMBLEGATE_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate): save/,
# config/ and replay/0..2 for the saves, links to the game's pictures, sounds and
# stages, and a fresh copy of the data kept beside the saves (the tutorial's
# recorded run, the target times). Then runs the game there, so saves survive
# rebuilds and reinstalls. Any argument starts it full screen.
#
# Installed as bin/tumblegate it finds the game data and the program relative to
# itself; the play command runs this file from the source tree with
# TUMBLEGATE_DATA and TUMBLEGATE_PROGRAM pointing into the build folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${TUMBLEGATE_DATA:-"@TG_LAUNCH_DATA@"}
program=${TUMBLEGATE_PROGRAM:-"@TG_LAUNCH_PROGRAM@"}
dir=${TUMBLEGATE_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate}

mkdir -p "$dir/save" "$dir/config" "$dir/replay/0" "$dir/replay/1" "$dir/replay/2"
for d in image sound data; do
  if [ -d "$data/$d" ]; then ln -sfn "$data/$d" "$dir/$d"; fi
done
for f in "$data"/replay/0/*.dat; do
  if [ -f "$f" ]; then cp -f "$f" "$dir/replay/0/"; fi
done
if [ -f "$data/save/target" ]; then cp -f "$data/save/target" "$dir/save/target"; fi

# A sharp window scaled by the largest whole factor that fits the screen, unless
# the player has chosen otherwise.
if [ -z "${SDL12COMPAT_WINDOW_SCALING:-}" ]; then
  scale=3
  if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null 2>&1; then
    dims=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {d=$2} END {print d}' || true)
    if [ -n "$dims" ]; then
      w=${dims%x*}; h=${dims#*x}
      sw=$(( (w - 40) / 320 )); sh=$(( (h - 80) / 240 ))
      scale=$(( sw < sh ? sw : sh ))
      if [ "$scale" -lt 1 ]; then scale=1; fi
    fi
  fi
  export SDL12COMPAT_WINDOW_SCALING=$scale
fi
export SDL12COMPAT_SCALE_METHOD=${SDL12COMPAT_SCALE_METHOD:-nearest}

cd "$dir"
exec "$program" "$@"
