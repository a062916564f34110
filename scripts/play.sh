#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, prepares the per-user
# game folder and starts the game there (scripts/tumblegate.sh, the launcher that
# is also installed as bin/tumblegate). Any argument starts it full screen.
#
# The game folder ($TUMBLEGATE_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/tumblegate)
# holds the saves (save/, config/, replay/), keys.conf, and links to the built
# pictures, sounds and stages, so saves survive rebuilds and fresh clones.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
ROOT=$PWD

# The desktop build (the test command's too), of which only the game, its data tree
# and the settings command are built here.
scripts/deps.sh
tg_ccache
cmake --preset desktop >/dev/null
cmake --build --preset desktop -j"$(nproc)" --target tumblegate tumblegate-settings tg_runtime

# The game folder is prepared and the game started by the same launcher the
# installed program uses.
TUMBLEGATE_DATA="$ROOT/build/runtime" TUMBLEGATE_PROGRAM="$ROOT/build/tumblegate" \
  exec sh "$ROOT/scripts/tumblegate.sh" "$@"
