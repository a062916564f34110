#!/bin/bash
# Builds the libFuzzer target for IsWildcmp with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it.
# Usage: plugins/fuzz.sh [RUNS] [more libFuzzer options]      (default 5000000 runs)
# Build and corpus go to ${TG_FUZZ_DIR:-${TMPDIR:-/tmp}/tg-wildcmp-fuzz}.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${TG_FUZZ_DIR:-${TMPDIR:-/tmp}/tg-wildcmp-fuzz}
runs=${1:-5000000}
shift || true

command -v clang++ >/dev/null || { echo "clang++ is missing (apt-get install clang)"; exit 1; }
mkdir -p "$out/corpus"
clang++ -std=c++17 -O1 -g -Wall -Wextra -Werror \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$here/common" "$here/fuzz/wildcmp_fuzz.cpp" "$here/wildcmp/wildcmp.cpp" \
    -o "$out/wildcmp_fuzz"

# Seeds: value, NUL, pattern.
seed() { printf "$2" > "$out/corpus/seed-$1"; }
seed 1 '  Hello World\0hello%%*d'
seed 2 'x=12,y=-3\0x=%%d,y=%%d'
seed 3 'pos 3.25\0pos%%f'
seed 4 'name:red apple;\0name:%%s;'
seed 5 'ABC\0%%AABC%%a'
seed 6 '50%%\0%%d%%%%'
seed 7 'key%%5\0%%s%%d'
seed 8 '\x81\x40\x82\x61x=1.5\0\x82\x61x=%%f'
seed 9 'a b\0%%c%%c'
seed 10 '12.345,2.675\0%%f,%%f'

"$out/wildcmp_fuzz" -runs="$runs" -max_len=256 -print_final_stats=1 "$@" "$out/corpus"
