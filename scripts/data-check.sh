#!/usr/bin/env bash
# Checks that every build ships the desktop build's runtime data tree as it is, file for
# file: the installed tree (share/tumblegate, the icon moved to share/icons), the handheld
# package (build-arm/package/tumblegate, beside its program) and the browser page's data
# file (build-web/tumblegate.data, unpacked by the table in tumblegate.js). A tree whose
# build is not there is left out with a note. One line per tree:
#   data NAME: N files same as build/runtime      or      data NAME: DIFFERS: ...
# and a non-zero exit code when any tree differs.
#
#   scripts/data-check.sh         after scripts/test.sh (or the builds it runs)
#   TG_RUNTIME_DIR=DIR            the tree to compare with (default build/runtime)
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
runtime=${TG_RUNTIME_DIR:-$TG_ROOT/build/runtime}
[ -f "$runtime/image/color.bmp" ] || { tg_log "no runtime data tree at $runtime"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# Files of a tree, one relative path a line, sorted, without those matching SKIP (a regex).
files() { (cd "$1" && find -L . -type f | sed 's|^\./||' | { grep -Ev "$2" || true; } | LC_ALL=C sort); }

# compare NAME SHIPPED SKIP-IN-RUNTIME SKIP-IN-SHIPPED
compare() {
  local name=$1 shipped=$2 f n=0 bad=()
  files "$runtime" "$3" > "$work/want"
  files "$shipped" "$4" > "$work/have"
  while read -r f; do bad+=("missing $f"); done < <(comm -23 "$work/want" "$work/have" | head -n 3)
  while read -r f; do bad+=("extra $f"); done < <(comm -13 "$work/want" "$work/have" | head -n 3)
  while read -r f; do
    n=$((n + 1))
    [ ! -f "$shipped/$f" ] || cmp -s "$runtime/$f" "$shipped/$f" || bad+=("changed $f")
  done < "$work/want"
  if [ ${#bad[@]} -gt 0 ]; then
    echo "data $name: DIFFERS: ${bad[*]}"
    status=1
  else
    echo "data $name: $n files same as ${runtime#"$TG_ROOT"/}"
  fi
}

none='^$'

if [ -f build/cmake_install.cmake ] && [ -x build/tumblegate ]; then
  cmake --install build --prefix "$work/installed" >/dev/null
  compare installed "$work/installed/share/tumblegate" '^icon/' "$none"
  cmp -s "$runtime/icon/tumblegate.png" "$work/installed/share/icons/hicolor/64x64/apps/tumblegate.png" ||
    { echo "data installed icon: DIFFERS"; status=1; }
else
  echo "note: no desktop build in build/, the installed tree is not checked"
fi

if [ -f build-arm/package/tumblegate/tumblegate.gpe ]; then
  compare handheld build-arm/package/tumblegate "$none" '^tumblegate\.gpe$'
else
  echo "note: no handheld package in build-arm/package, not checked"
fi

# The page's data file is the tree packed end to end under /ship; tumblegate.js holds the
# table of where each file starts and ends.
if [ -f build-web/tumblegate.data ] && [ -f build-web/tumblegate.js ]; then
  node -e '
    const fs = require("fs"), path = require("path");
    const [js, data, out] = process.argv.slice(1);
    const m = fs.readFileSync(js, "utf8").match(/loadPackage\((\{"files":.*?\})\)/s);
    if (!m) { console.error("no file table in " + js); process.exit(1); }
    const bytes = fs.readFileSync(data);
    for (const f of JSON.parse(m[1]).files) {
      const dest = path.join(out, f.filename.replace(/^\/ship\//, ""));
      fs.mkdirSync(path.dirname(dest), { recursive: true });
      fs.writeFileSync(dest, bytes.subarray(f.start, f.end));
    }' build-web/tumblegate.js build-web/tumblegate.data "$work/page"
  compare page "$work/page" "$none" "$none"
else
  echo "note: no browser page in build-web, not checked"
fi

exit $status
