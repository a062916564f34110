#!/usr/bin/env bash
# Prepares what the browser build compiles against: Debian's emscripten and chromium,
# and SDL2 and SDL2_mixer (Ogg Vorbis through its bundled decoder), built with emcc from Debian 12's source packages into a static prefix.
# Idempotent: a complete prefix is left as it is.
#
#   scripts/web-deps.sh        install what is missing, print the prefix path last
#   TG_WEB_CACHE=DIR           where the sources and the prefix live (default ${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-web)
#   exit code 3                emscripten, chromium or the sources cannot be had here
#
# The source packages are fetched with a private deb-src list (the host's own Debian
# archives) and a private package-list folder, so /etc/apt is never touched.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

cache=${TG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-web}
prefix=$cache/prefix
sources=(libsdl2 libsdl2-mixer)
stamp_text="sources: ${sources[*]}
layout: 1"

install_tools() {
  local missing=()
  command -v emcc >/dev/null 2>&1 || missing+=(emscripten)
  [ -x /usr/bin/chromium ] || missing+=(chromium)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  tg_apt_install "${missing[@]}" || { tg_log "cannot install ${missing[*]}"; exit 3; }
}

# Debian's emscripten: its JS tools need Debian's node modules; its system libraries
# come prebuilt in its own (frozen) cache.
export NODE_PATH=/usr/share/nodejs

fetch_sources() {
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$cache/dl"
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' 2>/dev/null |
    awk '$4 == "Debian" { print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " $1 " " $2 " " $3 }' |
    sort -u > "$apt/sources.list"
  if [ ! -s "$apt/sources.list" ]; then tg_log "the host's apt lists no Debian archive"; exit 3; fi
  local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
              -o Dir::State::Lists="$apt/lists" -o Debug::NoLocking=true -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update -qq || { tg_log "cannot fetch the source package lists"; exit 3; }
  # Only the upstream tarballs are used: a Debian packaging file that fails to download
  # does not matter.
  local p
  for p in "${sources[@]}"; do
    (cd "$cache/dl" && apt-get "${opts[@]}" source --download-only "$p" >/dev/null 2>&1) || true
  done
}

# The upstream tarball of a source package, unpacked once into $cache/src/<package>.
unpack() {
  local pkg=$1 tarball
  tarball=$(ls "$cache/dl/${pkg}_"*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | sort -V | tail -n 1)
  [ -n "$tarball" ] || { tg_log "no upstream tarball for $pkg"; exit 3; }
  rm -rf "$cache/src/$pkg"
  mkdir -p "$cache/src/$pkg"
  tar -xf "$tarball" -C "$cache/src/$pkg" --strip-components=1
}

build_all() {
  local jobs
  jobs=$(nproc)
  rm -rf "$prefix" "$cache/build"
  mkdir -p "$prefix/lib" "$prefix/include" "$cache/build"
  for p in "${sources[@]}"; do unpack "$p"; done
  # A compiler that cannot run would make SDL2's configure step quietly detect nothing.
  echo 'int main(void) { return 0; }' > "$cache/build/check.c"
  emcc "$cache/build/check.c" -o "$cache/build/check.js" || { tg_log "emcc does not work here"; exit 3; }

  tg_log "building SDL2 (its configure step takes a few minutes)"
  emcmake cmake -S "$cache/src/libsdl2" -B "$cache/build/sdl2" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$cache/build/sdl2" -j"$jobs" >/dev/null
  cmake --install "$cache/build/sdl2" >/dev/null

  tg_log "building SDL2_mixer (Ogg Vorbis and WAV only)"
  emcmake cmake -S "$cache/src/libsdl2-mixer" -B "$cache/build/mixer" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_SAMPLES=OFF >/dev/null
  cmake --build "$cache/build/mixer" -j"$jobs" >/dev/null
  cmake --install "$cache/build/mixer" >/dev/null

  printf '%s\n' "$stamp_text" > "$prefix/.tumblegate-web"
}

complete() {
  [ -f "$prefix/.tumblegate-web" ] && [ "$(cat "$prefix/.tumblegate-web")" = "$stamp_text" ] &&
    [ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/lib/libSDL2_mixer.a" ]
}

install_tools
if ! complete; then
  start=$(date +%s)
  fetch_sources
  build_all
  tg_log "SDL2 for the browser ready in $(( $(date +%s) - start )) s: $prefix"
fi
echo "$prefix"
