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
# The SDL2 libraries are built once and cached (scripts/web-deps.sh); build-web/cmake is
# the CMake preset browser's folder.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
ROOT=$PWD
JOBS=$(nproc)

set +e
prefix=$(scripts/web-deps.sh | tail -n 1)
rc=${PIPESTATUS[0]}
set -e
[ "$rc" -eq 0 ] || exit "$rc"
export NODE_PATH=/usr/share/nodejs

# The data tree comes from the host build's tools (target tg_runtime).
runtime=${TG_WEB_RUNTIME:-$(tg_host_runtime)}

site=$ROOT/build-web
tg_ccache
emcmake cmake --preset browser -DTG_RUNTIME_DIR="$runtime" -DTG_WEB_PREFIX="$prefix" >/dev/null
cmake --build --preset browser -j"$JOBS"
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
