#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html plus the files it loads
# (page.js, tumblegate.js, tumblegate.wasm, tumblegate.data, and .gz copies for servers
# that send files compressed). Any static file server can serve the folder.
#
#   scripts/web-build.sh                 from a clean clone: dependencies, data, page
#   TG_WEB_RUNTIME=DIR                   use an existing runtime data tree (image/, sound/,
#                                        data/, save/target, replay/0) instead of building it
#   exit code 3                          emscripten or its SDL2 cannot be had here
#
# The SDL2 libraries are built once and cached (scripts/web-deps.sh); the CMake folder
# build-web/cmake is configured once and then only rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc)

set +e
prefix=$(scripts/web-deps.sh | tail -n 1)
rc=${PIPESTATUS[0]}
set -e
[ "$rc" -eq 0 ] || exit "$rc"
export NODE_PATH=/usr/share/nodejs

# The data tree comes from the host build's tools (pictures, sounds, stages, the
# tutorial replay); the host build folder is configured only when it does not exist.
runtime=${TG_WEB_RUNTIME:-}
if [ -z "$runtime" ]; then
  scripts/deps.sh
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTG_BUILD_TESTS=OFF -DTG_BUILD_PLUGINS=OFF >/dev/null
  fi
  cmake --build build -j"$JOBS" --target tg_assets tg_tutorial
  runtime=$ROOT/build/runtime
fi

site=$ROOT/build-web
if [ ! -f "$site/cmake/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$site/cmake" -DCMAKE_BUILD_TYPE=Release -DTG_WEB=ON \
    -DTG_BUILD_TOOLS=OFF -DTG_BUILD_TESTS=OFF -DTG_BUILD_PLUGINS=OFF -DTG_GENERATE_DATA=OFF \
    -DTG_RUNTIME_DIR="$runtime" -DTG_WEB_PREFIX="$prefix" -DTG_WEB_SITE_DIR="$site" >/dev/null
fi
cmake --build "$site/cmake" -j"$JOBS" --target tumblegate
cp -f web/index.html web/page.js "$site/"
for f in tumblegate.js tumblegate.wasm tumblegate.data page.js index.html; do
  gzip -9 -n -k -f "$site/$f"
done

size() { stat -c %s "$1"; }
kib() { echo $(( ($1 + 512) / 1024 )); }
raw=0; packed=0
for f in tumblegate.wasm tumblegate.data tumblegate.js page.js index.html; do
  raw=$((raw + $(size "$site/$f"))); packed=$((packed + $(size "$site/$f.gz")))
done
echo "web build: $site"
echo "page weight: $(kib "$raw") KiB ($(kib "$packed") KiB compressed):" \
  "wasm $(kib "$(size "$site/tumblegate.wasm")") KiB ($(kib "$(size "$site/tumblegate.wasm.gz")")), data" \
  "$(kib "$(size "$site/tumblegate.data")") KiB ($(kib "$(size "$site/tumblegate.data.gz")"))"
