#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless Chromium: the title and a map
# rotation against the native program's frames, a stage started and cleared with key presses,
# saves across a reload and a browser restart, the frame rate, no page errors.
#
#   scripts/web-test.sh            everything from a clean clone
#   TG_WEB_RUNTIME=DIR             the runtime data tree of an existing host build
#
# Where emscripten or chromium cannot be installed the tests are skipped with a message
# and the script succeeds. build-web/test-summary.txt gets "passed failed" when they ran.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
rm -f build-web/test-summary.txt

set +e
scripts/web-build.sh
rc=$?
set -e
if [ "$rc" -eq 3 ]; then
  echo "web-test: SKIPPED: emscripten, chromium or the SDL2 sources cannot be had on this machine"
  exit 0
fi
[ "$rc" -eq 0 ] || exit "$rc"

runtime=${TG_WEB_RUNTIME:-$ROOT/build/runtime}
cmake --build build -j"$(nproc)" --target tg_framedump tg_replaycheck >/dev/null
# The native program's frames the page must show: a cursor cycle of the title, and the
# tutorial's first map rotation (down four times to TUTORIAL, then OK).
ref=$ROOT/build-web/reference
rm -rf "$ref"
mkdir -p "$ref/title" "$ref/tutorial"
dump=build/tools/framedump/tg_framedump
"$dump" --runtime "$runtime" --from 600 --count 40 "$ref/title"
"$dump" --runtime "$runtime" --scene 2 --press 10:down --press 14:down --press 18:down --press 22:down \
  --press 26:z --from 186 --count 19 "$ref/tutorial"

# A shared-run link for the page: the code of stage 1-3's first shipped run.
run_code=$(build/tools/replaycheck/tg_replaycheck --runtime "$runtime" --print-code --script 1 3 \
  "$(grep -v '^#' stages/1/3.keys | head -n 1)" | sed -n 's/^run code: //p')

(cd web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
results=$ROOT/build-web/results
rm -rf "$results"
mkdir -p "$results"
log=$results/tap.txt
set +e
(cd web && TG_WEB_SITE="$ROOT/build-web" TG_WEB_REFERENCE="$ref" TG_WEB_RUN_CODE="$run_code" \
  TG_WEB_RESULTS="$results" node --test tests/browser.test.js) 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e
pass=$(awk '/^# pass /{print $3}' "$log")
fail=$(awk '/^# fail /{print $3}' "$log")
echo "${pass:-0} ${fail:-1}" > build-web/test-summary.txt
exit "$rc"
