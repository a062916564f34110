#!/bin/sh
# Fails when a writable global of the action stage's objects is not named in the
# file that lists the stage's saved state (as a part of the state, or as left out
# with a reason): a global added to the stage and forgotten there would make saved
# runs, the solver's search and the pause window's undo go wrong without a word.
#   act_state_names.sh NM LIBRARY STATE_SOURCE
nm=$1 lib=$2 list=$3
names=$("$nm" -C --defined-only "$lib" | awk '
  /^act_state\.cpp\.o:$/ { inside = 0; next }
  /^act[a-z_]*\.cpp\.o:$/ { inside = 1; next }
  /\.o:$/ { inside = 0 }
  inside && $2 ~ /^[bBdD]$/ { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' |
  grep -v -e '^[._]' -e '^guard variable' | sort -u)
[ -n "$names" ] || { echo "no stage globals found in $lib"; exit 1; }
# A static inside a function is named by its own name (after the last ::).
echo "$names" | {
  status=0
  while IFS= read -r name; do
    if ! grep -q -w -F -- "${name##*::}" "$list"; then
      echo "$name: a global of the action stage that $list does not name"
      status=1
    fi
  done
  exit $status
}
