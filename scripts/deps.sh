#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, plus any
# packages named as arguments.
# Idempotent: does nothing when every package is present. Runs apt-get as root,
# or through sudo when not root.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config ccache
  libsdl1.2-compat-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
  libvorbis-dev libogg-dev
  libgtest-dev libbenchmark-dev
  "$@"
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
