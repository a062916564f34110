# Browser build (emscripten, TG_WEB): SDL2 and SDL2_mixer come as static archives from
# the prefix scripts/web-deps.sh builds, under the names the desktop build gets from
# pkg-config, so the game library links them unchanged. The program
# becomes tumblegate.js + tumblegate.wasm + tumblegate.data (the runtime data tree),
# written with the page into TG_WEB_SITE_DIR.
set(TG_WEB_PREFIX "" CACHE PATH "Prefix holding SDL2 and SDL2_mixer built for emscripten")
set(TG_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page and the files it loads are written to")
if(NOT EXISTS "${TG_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TG_WEB_PREFIX (${TG_WEB_PREFIX}) holds no SDL2 for emscripten: run scripts/web-deps.sh")
endif()

foreach(lib SDL SDLMIXER)
  add_library(PkgConfig::${lib} INTERFACE IMPORTED)
endforeach()
set_target_properties(PkgConfig::SDL PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TG_WEB_PREFIX}/include/SDL2"
  INTERFACE_COMPILE_DEFINITIONS TG_WEB=1
  INTERFACE_LINK_LIBRARIES "${TG_WEB_PREFIX}/lib/libSDL2.a")
set_target_properties(PkgConfig::SDLMIXER PROPERTIES
  INTERFACE_LINK_LIBRARIES "${TG_WEB_PREFIX}/lib/libSDL2_mixer.a;PkgConfig::SDL")

# The browser's platform seam replaces the SDL 1.2 one; the display calls SDL2 lacks sit beside it.
set(TG_SYS_SOURCE src/kit/sys_web.cpp src/kit/sdl_web.cpp)

# Linked by path (-lSDL2 would make emscripten fetch its own port), with the two JS
# helpers SDL2 needs when it is not emscripten's port: the list goes through a file
# because CMake mangles the '$' of the names.
file(WRITE ${CMAKE_BINARY_DIR}/web-js-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(TG_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-js-funcs.json"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${TG_RUNTIME_DIR}@/ship")

# Relink when the page's start-up code or the shipped data changes.
file(GLOB_RECURSE TG_WEB_DATA_FILES ${TG_RUNTIME_DIR}/*)
set(TG_WEB_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${TG_WEB_DATA_FILES})
