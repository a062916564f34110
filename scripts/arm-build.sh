#!/usr/bin/env bash
# Builds the handheld (GP2X) program for ARM into build-arm/ and packages it the way the
# handheld's users install software: a folder holding tumblegate.gpe beside the data tree
# and the save folders, and the same folder as a zip.
#
#   scripts/arm-build.sh
#   TG_RUNTIME_DIR=DIR   the generated data tree to ship (default: the host build's runtime
#                        tree, target tg_runtime, brought up to date in ${TG_HOST_BUILD:-build}/)
#   TG_ARM_BUILD=DIR     build folder (default build-arm)
#
# Output: build-arm/tumblegate (the program), build-arm/package/tumblegate/ and
# build-arm/tumblegate-gp2x.zip. Exit code 3: the toolchain cannot be had here.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

root=$TG_ROOT
build=${TG_ARM_BUILD:-$root/build-arm}
jobs=$(nproc)

sysroot=$("$root/scripts/arm-sysroot.sh" | tail -n 1)

# The data tree comes from the host tools (they are not cross-built).
runtime=${TG_RUNTIME_DIR:-$(tg_host_runtime)}
[ -f "$runtime/image/color.bmp" ] || { tg_log "no data tree at $runtime"; exit 1; }

tg_ccache
(cd "$root" && cmake --preset handheld -B "$build" \
  -DTG_ARM_SYSROOT="$sysroot" -DTG_RUNTIME_DIR="$runtime" >/dev/null)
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

tg_log "program $(stat -c %s "$build/tumblegate") bytes, stripped $(stat -c %s "$pkg/tumblegate.gpe") bytes"
tg_log "needs from the device: $(arm-linux-gnueabi-readelf -d "$pkg/tumblegate.gpe" |
  sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')"
tg_log "package $build/tumblegate-gp2x.zip ($(stat -c %s "$build/tumblegate-gp2x.zip") bytes)"
