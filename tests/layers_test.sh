#!/bin/sh
# The game's layers: the kit (src/kit) includes nothing of the shell above it, and
# SDL is included by one header only, the kit's switch between SDL 1.2 and the
# browser's layer (kit/sdl_api.h, with the browser half kit/sdl_web.h).
#   layers_test.sh SOURCE_ROOT
cd "$1/src" || exit 2
status=0
up=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"shell/' kit)
if [ -n "$up" ]; then
  echo "the kit includes the shell:"; echo "$up"; status=1
fi
sdl=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL/)?SDL[A-Za-z_]*\.h[>"]' . |
  sed 's|^\./||' | grep -v -x -e kit/sdl_api.h -e kit/sdl_web.h)
if [ -n "$sdl" ]; then
  echo "SDL included outside kit/sdl_api.h:"; echo "$sdl"; status=1
fi
exit $status
