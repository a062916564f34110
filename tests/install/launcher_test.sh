#!/usr/bin/env bash
# The launcher prepares what it can and starts the game: a read-only save/, a full
# disk at the first launch (no empty copies left), a read-only copy of a shipped
# file (kept), a game folder named like an option; and it picks the same folder as
# the settings command whatever HOME and XDG_DATA_HOME hold.
# Usage: launcher_test.sh LAUNCHER SETTINGS_COMMAND
set -uo pipefail
launcher=$1 settings=$2
t=$(mktemp -d /tmp/tg_launch_XXXXXX)
cleanup() { chattr -i "$t"/*/save 2>/dev/null; chmod -R u+w "$t" 2>/dev/null; rm -rf "$t"; }
trap cleanup EXIT
fail=0
bad() { echo "FAIL $*"; fail=1; }

# The shipped data and a stand-in for the game that tells where it was started.
data=$t/shipped
mkdir -p "$data/image" "$data/sound" "$data/data" "$data/replay/0" "$data/save"
printf 'the tutorial run' >"$data/replay/0/replay_data_1.dat"
printf 'target times' >"$data/save/target"
cat >"$t/game" <<'EOS'
#!/bin/sh
echo "started in $PWD"
EOS
chmod +x "$t/game"

# launch [VAR=VALUE...]: runs the launcher with only these variables; output in $out.
launch() {
  out=$(cd "$t/cwd" && env -i PATH="$PATH" TUMBLEGATE_DATA="$data" TUMBLEGATE_PROGRAM="$t/game" \
        SDL12COMPAT_WINDOW_SCALING=1 "$@" sh "$launcher" 2>&1)
  rc=$?
}
mkdir -p "$t/cwd"

# A read-only save/ (the immutable attribute binds the superuser too) without a
# copy of save/target: it cannot be made, which is said, and the game starts.
g=$t/ro
launch TUMBLEGATE_HOME="$g"
rm "$g/save/target"
chmod 0555 "$g/save"
chattr +i "$g/save" 2>/dev/null
if touch "$g/save/probe" 2>/dev/null; then
  rm -f "$g/save/probe"
  echo "skipped read-only save/: no way to make a folder unwritable here"
else
  launch TUMBLEGATE_HOME="$g"
  [ "$rc" -eq 0 ] && grep -q "started in $g\$" <<<"$out" || bad "read-only save/: the game did not start: $out"
  grep -q "could not refresh $g/save/target" <<<"$out" || bad "read-only save/: not said: $out"
  # With a copy there, the copy is refreshed in place.
  chattr -i "$g/save" 2>/dev/null
  printf 'old' >"$g/save/target"
  chattr +i "$g/save" 2>/dev/null
  launch TUMBLEGATE_HOME="$g"
  [ "$rc" -eq 0 ] && [ "$(cat "$g/save/target")" = "target times" ] || bad "read-only save/: copy not refreshed: $out"
fi
chattr -i "$g/save" 2>/dev/null
chmod 0755 "$g/save"

# A full disk at the first launch: nothing can be written, no empty copy is left.
g=$t/full
out=$(cd "$t/cwd" && ulimit -f 0 && env -i PATH="$PATH" TUMBLEGATE_DATA="$data" TUMBLEGATE_PROGRAM="$t/game" \
      SDL12COMPAT_WINDOW_SCALING=1 TUMBLEGATE_HOME="$g" sh "$launcher" 2>&1)
grep -q "started in $g\$" <<<"$out" || bad "full disk: the game did not start: $out"
for f in "$g/replay/0/replay_data_1.dat" "$g/save/target"; do
  [ ! -e "$f" ] || bad "full disk: $f left ($(wc -c <"$f") bytes)"
done
[ -z "$(find "$g" -name '*.launch.*')" ] || bad "full disk: temporary copies left"

# A read-only copy of a shipped file is kept; the others are refreshed.
g=$t/keep
launch TUMBLEGATE_HOME="$g"
printf 'mine' >"$g/replay/0/replay_data_1.dat"
chmod 0444 "$g/replay/0/replay_data_1.dat"
printf 'stale' >"$g/save/target"
launch TUMBLEGATE_HOME="$g"
[ "$(cat "$g/replay/0/replay_data_1.dat")" = mine ] || bad "read-only replay file replaced"
[ "$(cat "$g/save/target")" = "target times" ] || bad "save/target not refreshed"
[ "$rc" -eq 0 ] || bad "read-only replay file: $out"

# A game folder named like an option is a folder; one that cannot be made names
# the variable it came from.
launch TUMBLEGATE_HOME=-rf
[ "$rc" -eq 0 ] && grep -q "started in $t/cwd/-rf\$" <<<"$out" || bad "TUMBLEGATE_HOME=-rf: $out"
: >"$t/plainfile"
launch TUMBLEGATE_HOME="$t/plainfile/game"
[ "$rc" -ne 0 ] && grep -q "TUMBLEGATE_HOME" <<<"$out" || bad "unmakeable TUMBLEGATE_HOME not named: $out"

# The launcher and the settings command agree on the folder, or both refuse.
mkdir -p "$t/home" "$t/xdg"
while IFS='|' read -r name vars want; do
  # shellcheck disable=SC2086
  launch $vars
  lrc=$rc lout=$out
  sout=$(cd "$t/cwd" && env -i PATH="$PATH" $vars "$settings" show 2>&1)
  src=$?
  if [ -z "$want" ]; then
    [ "$lrc" -ne 0 ] && [ "$src" -ne 0 ] && grep -q HOME <<<"$lout" && grep -q HOME <<<"$sout" ||
      bad "$name: both should refuse: launcher $lrc '$lout', settings $src '$sout'"
  else
    grep -q "started in $want\$" <<<"$lout" || bad "$name: launcher: $lout"
    grep -q "Game folder: $want\$" <<<"$sout" || bad "$name: settings: $(head -n 2 <<<"$sout")"
  fi
done <<EOT
relative XDG_DATA_HOME|HOME=$t/home XDG_DATA_HOME=rel|$t/home/.local/share/tumblegate
HOME unset, XDG_DATA_HOME absolute|XDG_DATA_HOME=$t/xdg|$t/xdg/tumblegate
HOME empty|HOME=|
HOME unset, XDG_DATA_HOME relative|XDG_DATA_HOME=rel|
EOT
[ ! -e "$t/cwd/rel" ] || bad "a relative XDG_DATA_HOME was used"
[ "$fail" -eq 0 ] && echo "launcher: all cases passed"
exit $fail
