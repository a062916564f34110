#!/usr/bin/env bash
# Long soak: the whole program on random input, headless, for SECONDS of wall time
# (default 3600), restarted whenever the random keys quit it, with its memory
# sampled every minute. Fails when a run leaves a save file that is not whole, when
# the program fails to start, crashes, or when memory grows past the first run's
# by more than a few tens of megabytes. Uses the desktop build (made when missing).
#   scripts/soak.sh [SECONDS] [SEED]
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cd "$TG_ROOT"
SECS=${1:-3600}
SEED=${2:-1}
tg_host_runtime >/dev/null
cmake --build --preset desktop -j"$(nproc)" --target tg_soak >/dev/null
exec build/tests/tg_soak --seconds "$SECS" --frames 2000000000 --sample 60 --seed "$SEED"
