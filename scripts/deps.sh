#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need, plus any
# packages named as arguments.
# Idempotent: does nothing when every package is present. Runs apt-get as root,
# or through sudo when not root.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

PKGS=(
  build-essential cmake pkg-config ccache
  libsdl1.2-compat-dev libsdl-mixer1.2-dev
  libvorbis-dev libogg-dev
  libgtest-dev libbenchmark-dev
  "$@"
)

tg_apt_install "${PKGS[@]}"
