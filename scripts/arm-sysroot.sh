#!/usr/bin/env bash
# Prepares the ARM (Debian armel) cross toolchain and the sysroot the handheld build compiles
# against and runs in under qemu. Idempotent: a complete sysroot is left as it is.
#
#   scripts/arm-sysroot.sh            install what is missing, print the sysroot path last
#   TG_ARM_CACHE=DIR                  where the download cache and the sysroot live
#                                     (default ${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-arm)
#   exit code 3                       the toolchain or the armel packages cannot be had here
#
# The toolchain (g++-arm-linux-gnueabi, qemu-user) comes from the host's apt, as root or via
# sudo. The armel -dev packages do not co-install with the host's own, so they are fetched with a
# private apt configuration (the host's Debian sources, armel only, an empty package database)
# and unpacked with dpkg-deb -x into a plain directory tree.
set -euo pipefail
. "$(dirname "$0")/lib.sh"

# What the game and its tests link for the handheld. Their whole dependency closure is fetched.
packages=(libc6-dev libsdl1.2-dev libsdl-mixer1.2-dev libgtest-dev)
# Libraries linked into the program from their archives rather than loaded from the device:
# their .so development links are removed from the sysroot so that the linker takes the .a.
embedded=(SDL SDL_mixer vorbisfile vorbis ogg mikmod FLAC mad)
layout=3

stamp_text="packages: ${packages[*]}
embedded: ${embedded[*]}
layout: $layout"

# Each layout has a folder of its own, so that checkouts of other layouts sharing the
# cache keep theirs instead of rebuilding it in turn.
cache=${TG_ARM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tumblegate-arm}
sysroot=$cache/sysroot-$layout
aptdir=$cache/apt

install_toolchain() {
  local missing=()
  command -v arm-linux-gnueabi-g++ >/dev/null 2>&1 || missing+=(g++-arm-linux-gnueabi)
  command -v qemu-arm >/dev/null 2>&1 || missing+=(qemu-user)
  command -v dpkg-deb >/dev/null 2>&1 || missing+=(dpkg)
  [ ${#missing[@]} -eq 0 ] && return 0
  tg_apt_install "${missing[@]}" || { tg_log "cannot install ${missing[*]}"; exit 3; }
}

# Debian's own archives as the host's apt knows them: "URI SUITE COMPONENT" per line.
debian_sources() {
  apt-cache policy 2>/dev/null | awk '
    /^ *[0-9]+ [a-z]+:\/\/[^ ]+ [^ ]+ [^ ]+ Packages$/ { uri = $2; dist = $3; next }
    /^ +release / && uri != "" {
      if ($0 ~ /o=Debian[,$]/ || $0 ~ /o=Debian$/) {
        n = split(dist, p, "/"); comp = p[n]; suite = substr(dist, 1, length(dist) - length(comp) - 1)
        print uri, suite, comp
      }
      uri = ""
    }' | sort -u
}

write_apt_config() {
  mkdir -p "$aptdir"/etc/apt.conf.d "$aptdir"/etc/sources.list.d "$aptdir"/etc/preferences.d "$aptdir"/etc/trusted.gpg.d \
           "$aptdir"/state/lists/partial "$aptdir"/archives/partial
  : > "$aptdir/state/status"
  local sources
  sources=$(debian_sources)
  if [ -z "$sources" ]; then
    tg_as_root apt-get update -qq || true
    sources=$(debian_sources)
  fi
  if [ -z "$sources" ]; then
    tg_log "the host's apt lists no Debian archive to fetch armel packages from"
    exit 3
  fi
  local opts="arch=armel"
  [ -r /usr/share/keyrings/debian-archive-keyring.gpg ] &&
    opts="$opts signed-by=/usr/share/keyrings/debian-archive-keyring.gpg"
  printf '%s\n' "$sources" | awk -v o="$opts" '
    { line[$1 " " $2] = line[$1 " " $2] " " $3 }
    END { for (k in line) { split(k, a, " "); print "deb [" o "] " a[1] " " a[2] line[k] } }' \
    | sort > "$aptdir/etc/sources.list"
  cat > "$aptdir/apt.conf" <<EOF
Dir::Etc "$aptdir/etc";
Dir::Etc::Parts "$aptdir/etc/apt.conf.d";
Dir::Etc::SourceList "$aptdir/etc/sources.list";
Dir::Etc::SourceParts "$aptdir/etc/sources.list.d";
Dir::Etc::Preferences "$aptdir/etc/preferences";
Dir::Etc::PreferencesParts "$aptdir/etc/preferences.d";
Dir::Etc::Trusted "/etc/apt/trusted.gpg";
Dir::Etc::TrustedParts "/etc/apt/trusted.gpg.d";
Dir::State "$aptdir/state";
Dir::State::Lists "$aptdir/state/lists";
Dir::State::status "$aptdir/state/status";
Dir::Cache "$aptdir/cache";
Dir::Cache::Archives "$aptdir/archives";
APT::Architecture "armel";
APT::Architectures { "armel"; };
APT::Install-Recommends "false";
APT::Install-Suggests "false";
APT::Sandbox::User "$(id -un)";
Debug::NoLocking "true";
EOF
}

fetch_debs() {
  export APT_CONFIG=$aptdir/apt.conf
  tg_log "updating the armel package lists"
  apt-get update -qq || { tg_log "cannot fetch the armel package lists"; exit 3; }
  tg_log "downloading ${packages[*]} and their dependencies"
  apt-get install -y -qq --download-only "${packages[@]}" >/dev/null ||
    { tg_log "cannot download the armel packages"; exit 3; }
  unset APT_CONFIG
}

unpack() {
  local tmp=$sysroot.new
  rm -rf "$tmp"
  mkdir -p "$tmp"
  # apt keeps every version it ever downloaded: unpack exactly the ones resolved now.
  local deb n=0
  while read -r deb; do
    if [ ! -f "$aptdir/archives/$deb" ]; then tg_log "missing download: $deb"; return 1; fi
    dpkg-deb -x "$aptdir/archives/$deb" "$tmp"
    n=$((n + 1))
  done < <(APT_CONFIG=$aptdir/apt.conf apt-get install -s "${packages[@]}" |
           awk '/^Inst / { v = $3; sub(/^\(/, "", v); gsub(/:/, "%3a", v)
                           match($0, /\[[a-z0-9]+\]/); a = substr($0, RSTART + 1, RLENGTH - 2)
                           print $2 "_" v "_" a ".deb" }')
  tg_log "unpacked $n packages"

  # Absolute symlinks point into the host; make them relative to their place in the tree.
  local link target dir rel
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case $target in /*) ;; *) continue ;; esac
    dir=$(dirname "${link#"$tmp"}")
    rel=$(realpath -m --relative-to="$dir" "$target")
    ln -sfn "$rel" "$link"
  done < <(find "$tmp" -type l -print0)

  # Libraries to embed: drop their shared development links (runtime .so.N files stay).
  local lib f
  for lib in "${embedded[@]}"; do
    for f in "$tmp"/usr/lib/arm-linux-gnueabi/lib"$lib".so; do
      if [ -L "$f" ] && [ -e "${f%.so}.a" ]; then rm -f "$f"; fi
    done
  done

  printf '%s\n' "$stamp_text" > "$tmp/.tumblegate-sysroot"
  rm -rf "$sysroot"
  mv "$tmp" "$sysroot"
}

complete() {
  [ -f "$sysroot/.tumblegate-sysroot" ] &&
    [ "$(cat "$sysroot/.tumblegate-sysroot")" = "$stamp_text" ] &&
    [ -e "$sysroot/usr/include/SDL/SDL.h" ] &&
    [ -e "$sysroot/lib/ld-linux.so.3" ]
}

install_toolchain
if ! complete; then
  start=$(date +%s)
  write_apt_config
  fetch_debs
  unpack
  tg_log "sysroot ready in $(( $(date +%s) - start )) s: $sysroot"
fi
complete || { tg_log "sysroot at $sysroot is incomplete"; exit 1; }
printf '%s\n' "$sysroot"
