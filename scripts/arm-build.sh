#!/usr/bin/env bash
# Builds the handheld (GP2X) program for ARM into build-arm/ and packages it the way the
# handheld's users install software: a folder holding tumblegate.gpe beside the data tree
# and the save folders, and the same folder as a zip.
#
#   scripts/arm-build.sh
#   TG_RUNTIME_DIR=DIR   the generated data tree to ship (default: the host build's,
#                        brought up to date in ${TG_HOST_BUILD:-build}/)
#   TG_ARM_BUILD=DIR     build folder (default build-arm)
#
# Output: build-arm/tumblegate (the program), build-arm/package/tumblegate/ and
# build-arm/tumblegate-gp2x.zip. Exit code 3: the toolchain cannot be had here.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TG_ARM_BUILD:-$root/build-arm}
jobs=$(nproc)
log() { printf 'arm-build: %s\n' "$*" >&2; }

sysroot=$("$root/scripts/arm-sysroot.sh" | tail -n 1)

# The data tree comes from the host tools (they are not cross-built).
runtime=${TG_RUNTIME_DIR:-}
if [ -z "$runtime" ]; then
  host=${TG_HOST_BUILD:-$root/build}
  if [ ! -f "$host/CMakeCache.txt" ]; then
    [ -x "$root/scripts/deps.sh" ] && "$root/scripts/deps.sh"
    log "configuring the host build in $host for the data tree"
    cmake -S "$root" -B "$host" >/dev/null
  fi
  log "bringing the data tree of $host up to date"
  cmake --build "$host" --target tg_assets tg_stages -j "$jobs" >/dev/null
  runtime=$(sed -n 's/^TG_RUNTIME_DIR:PATH=//p' "$host/CMakeCache.txt")
fi
[ -f "$runtime/image/color.bmp" ] || { log "no data tree at $runtime"; exit 1; }

cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm-linux-gnueabi.cmake" \
  -DTG_ARM_SYSROOT="$sysroot" \
  -DTG_GP2X=ON -DTG_BUILD_TOOLS=OFF -DTG_BUILD_PLUGINS=OFF -DTG_BUILD_TESTS=ON \
  -DTG_RUNTIME_DIR="$runtime" >/dev/null
cmake --build "$build" -j "$jobs"

# The package: the program under the name the menu launches, run with its folder as the
# working directory; the program creates no folders, so the save folders ship empty.
pkg=$build/package/tumblegate
rm -rf "$build/package" "$build/tumblegate-gp2x.zip"
mkdir -p "$pkg"
cp -RL "$runtime"/. "$pkg"/
rm -f "$pkg"/save/config "$pkg"/save/work.sav "$pkg"/save/item_wk.sav
mkdir -p "$pkg/save" "$pkg/config" "$pkg/replay/0" "$pkg/replay/1" "$pkg/replay/2"
arm-linux-gnueabi-strip -o "$pkg/tumblegate.gpe" "$build/tumblegate"
(cd "$build/package" && cmake -E tar cf ../tumblegate-gp2x.zip --format=zip tumblegate)

log "program $(stat -c %s "$build/tumblegate") bytes, stripped $(stat -c %s "$pkg/tumblegate.gpe") bytes"
log "needs from the device: $(arm-linux-gnueabi-readelf -d "$pkg/tumblegate.gpe" |
  sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')"
log "package $build/tumblegate-gp2x.zip ($(stat -c %s "$build/tumblegate-gp2x.zip") bytes)"
