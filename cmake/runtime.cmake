# The runtime data tree (TG_RUNTIME_DIR): every file the game reads. One target,
# tg_runtime, builds all of it; the desktop build, the installed tree, the handheld
# package and the browser page all ship what it leaves there.
#
# A tool that writes into the tree adds its target with one line:
#   tg_runtime_piece(tg_mytarget)
# Pieces are not ALL targets themselves, so that a piece left out of tg_runtime is
# missing from every build alike.
if(TG_BUILD_TOOLS AND TG_GENERATE_DATA)
  add_custom_target(tg_runtime ALL)
endif()

function(tg_runtime_piece target)
  if(TARGET tg_runtime)
    add_dependencies(tg_runtime ${target})
  endif()
endfunction()
