#!/usr/bin/env bash
# Long soak: the whole program on random input, headless, for SECONDS of wall time
# (default 3600), restarted whenever the random keys quit it, with its memory
# sampled every minute. Fails when a run leaves a save file that is not whole, when
# the program fails to start, crashes, or when memory grows past the first run's
# by more than a few tens of megabytes. Uses the desktop build (made when missing).
#   scripts/soak.sh [SECONDS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
SECS=${1:-3600}
SEED=${2:-1}
scripts/deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DTG_BUILD_TESTS=ON -DTG_GENERATE_DATA=ON >/dev/null
cmake --build build -j"$(nproc)" --target tg_soak >/dev/null
exec build/tests/tg_soak --seconds "$SECS" --frames 2000000000 --sample 60 --seed "$SEED"
