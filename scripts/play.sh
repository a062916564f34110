#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, prepares the per-user
# runtime folder and starts the game there. Any argument starts it full screen.
#
# The runtime folder (${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate) holds the
# saves (save/, config/, replay/) and links to the built pictures, sounds and
# stages, so saves survive rebuilds and fresh clones.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTG_BUILD_PLUGINS=OFF -DTG_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target tumblegate
cmake --build build -j"$(nproc)"

RUNDIR=${TUMBLEGATE_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate}
mkdir -p "$RUNDIR/save" "$RUNDIR/config" "$RUNDIR/replay/0" "$RUNDIR/replay/1" "$RUNDIR/replay/2"
for d in image sound data; do
  if [ -d "$ROOT/build/runtime/$d" ]; then ln -sfn "$ROOT/build/runtime/$d" "$RUNDIR/$d"; fi
done
# The tutorial's recorded run is game data too.
for f in "$ROOT"/build/runtime/replay/0/*.dat; do
  [ -f "$f" ] && cp -f "$f" "$RUNDIR/replay/0/"
done
# Target times and rotations are game data kept beside the saves: refreshed each time.
if [ -f "$ROOT/build/runtime/save/target" ]; then cp -f "$ROOT/build/runtime/save/target" "$RUNDIR/save/target"; fi

# A sharp window scaled by the largest whole factor that fits the screen, unless
# the player has chosen otherwise.
if [ -z "${SDL12COMPAT_WINDOW_SCALING:-}" ]; then
  scale=3
  if command -v xdpyinfo >/dev/null 2>&1 && [ -n "${DISPLAY:-}" ]; then
    dims=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {d=$2} END {print d}' || true)
    if [ -n "$dims" ]; then
      w=${dims%x*}; h=${dims#*x}
      scale=$(( (w - 40) / 320 < (h - 80) / 240 ? (w - 40) / 320 : (h - 80) / 240 ))
      [ "$scale" -ge 1 ] || scale=1
    fi
  fi
  export SDL12COMPAT_WINDOW_SCALING=$scale
fi
export SDL12COMPAT_SCALE_METHOD=${SDL12COMPAT_SCALE_METHOD:-nearest}

cd "$RUNDIR"
exec "$ROOT/build/tumblegate" "$@"
