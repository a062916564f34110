#!/bin/sh
# Starts Tumblegate from any folder. Prepares the per-user game folder
# ($TUMBLEGATE_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate, where a
# relative XDG_DATA_HOME is ignored as the XDG rules say): save/, config/ and
# replay/0..2 for the saves, links to the game's pictures, sounds and stages, and a
# fresh copy of the data kept beside the saves (the tutorial's recorded run, the
# target times). Then runs the game there, so saves survive rebuilds and
# reinstalls. Any argument starts it full screen.
#
# Only a game folder that cannot be made stops it. What cannot be refreshed (a
# read-only save/, a full disk) is said in one line each and the game starts with
# what is there; a copy goes through a temporary file, so a full disk leaves the
# old copy or none, never a torn one (where the folder takes no new file, a copy
# already there is written in place); a copy the player made read-only is kept.
#
# Installed as bin/tumblegate it finds the game data and the program relative to
# itself; the play command runs this file from the source tree with
# TUMBLEGATE_DATA and TUMBLEGATE_PROGRAM pointing into the build folder.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${TUMBLEGATE_DATA:-"@TG_LAUNCH_DATA@"}
program=${TUMBLEGATE_PROGRAM:-"@TG_LAUNCH_PROGRAM@"}

# The game folder, chosen as tumblegate-settings chooses it.
if [ -n "${TUMBLEGATE_HOME:-}" ]; then
  dir=$TUMBLEGATE_HOME
  from=TUMBLEGATE_HOME
else
  case ${XDG_DATA_HOME:-} in
    /*) dir=$XDG_DATA_HOME/tumblegate; from=XDG_DATA_HOME ;;
    *)
      if [ -z "${HOME:-}" ]; then
        echo "tumblegate: HOME is not set and XDG_DATA_HOME is not an absolute path; set TUMBLEGATE_HOME to the game folder" >&2
        exit 1
      fi
      dir=$HOME/.local/share/tumblegate
      from=HOME ;;
  esac
fi
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac  # a relative folder as seen from here
if ! mkdir -p -- "$dir"; then
  echo "tumblegate: cannot make the game folder $dir (from $from)" >&2
  exit 1
fi

# Says in one line what could not be prepared; the game starts all the same.
note() { echo "tumblegate: $*; the game starts with what is there" >&2; }

# Copies a shipped file over the player's copy through a temporary file beside it.
refresh() {
  src=$1 dest=$2
  if [ -L "$dest" ]; then dest=$(readlink -f -- "$dest") || return 0; fi  # the link is kept
  if [ -e "$dest" ] && { [ ! -w "$dest" ] || [ -z "$(find "$dest" -prune -perm /222)" ]; }; then
    return 0  # made read-only: not ours to replace
  fi
  tmp=$dest.launch.$$
  if cp -- "$src" "$tmp" 2>/dev/null && mv -f -- "$tmp" "$dest" 2>/dev/null; then return 0; fi
  if [ ! -e "$tmp" ] && [ -f "$dest" ] && cp -- "$src" "$dest" 2>/dev/null; then
    return 0  # a folder that takes no new file: the copy there is written in place
  fi
  rm -f -- "$tmp" 2>/dev/null || true
  note "could not refresh $dest"
}

for d in save config replay/0 replay/1 replay/2; do
  mkdir -p -- "$dir/$d" 2>/dev/null || note "could not make $dir/$d"
done
for d in image sound data; do
  if [ -d "$data/$d" ]; then ln -sfn -- "$data/$d" "$dir/$d" 2>/dev/null || note "could not link $dir/$d"; fi
done
for f in "$data"/replay/0/*.dat; do
  if [ -f "$f" ]; then refresh "$f" "$dir/replay/0/${f##*/}"; fi
done
if [ -f "$data/save/target" ]; then refresh "$data/save/target" "$dir/save/target"; fi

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

cd -- "$dir"
exec "$program" "$@"
