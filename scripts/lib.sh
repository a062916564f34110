# shellcheck shell=bash
# Shell library of the scripts under scripts/ (and plugins/setup.sh), sourced, never run:
#   tg_log MESSAGE...          one line on standard error, prefixed with the script's name
#   tg_can_root                true when tg_as_root can run a command here without failing
#   tg_as_root COMMAND...      runs COMMAND as root: directly when root, else through sudo
#   tg_missing PACKAGE...      prints the Debian packages of the list that are not installed
#   tg_apt_install PACKAGE...  installs the missing ones with apt-get (as root); the package
#                              lists are updated once per script run
#   tg_ccache                  makes every compile CMake configures from now on go through ccache
#   tg_host_runtime            makes sure the host build (preset desktop, in $TG_HOST_BUILD,
#                              default build/) exists and its runtime data tree is up to date,
#                              and prints that tree's path
# TG_ROOT is the top of the source tree.

TG_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tg_name=$(basename "$0" .sh)

tg_log() { printf '%s: %s\n' "$tg_name" "$*" >&2; }

# sudo counts when it needs no password, or when there is a terminal to type one into.
tg_can_root() {
  [ "$(id -u)" = 0 ] && return 0
  command -v sudo >/dev/null 2>&1 || return 1
  sudo -n true 2>/dev/null || [ -t 0 ]
}

tg_as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif tg_can_root; then sudo "$@"
  else tg_log "need root (or sudo) to run: $*"; return 1
  fi
}

tg_missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

tg_apt_updated=0
tg_apt_install() {
  local missing
  missing=$(tg_missing "$@")
  [ -n "$missing" ] || return 0
  # shellcheck disable=SC2086  # one word per package name
  set -- $missing
  tg_log "installing $*"
  if [ "$tg_apt_updated" = 0 ]; then
    tg_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq || tg_log "apt-get update failed"
    tg_apt_updated=1
  fi
  tg_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

tg_ccache() {
  if command -v ccache >/dev/null 2>&1; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  fi
}

# Every step checks its own result: the function runs inside $(...), where set -e is off.
tg_host_runtime() {
  local host=${TG_HOST_BUILD:-$TG_ROOT/build}
  "$TG_ROOT/scripts/deps.sh" >&2 || return 1
  tg_ccache
  tg_log "bringing the runtime data tree of the host build ($host) up to date"
  (cd "$TG_ROOT" && cmake --preset desktop -B "$host" >/dev/null) || return 1
  cmake --build "$host" --target tg_runtime -j"$(nproc)" >/dev/null || return 1
  sed -n 's/^TG_RUNTIME_DIR:PATH=//p' "$host/CMakeCache.txt"
}
