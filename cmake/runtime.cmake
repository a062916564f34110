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

# Called once the tools are added: a custom target of a tool built by ALL would make
# its files on the desktop alone (the handheld and browser builds build tg_runtime),
# so it stops the configure step with the one-line fix.
function(tg_runtime_check)
  if(NOT TARGET tg_runtime)
    return()
  endif()
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      get_target_property(excluded ${t} EXCLUDE_FROM_ALL)
      if(type STREQUAL "UTILITY" AND NOT excluded)
        message(FATAL_ERROR "${t} (in ${dir}) is built by ALL: drop ALL and add it to the "
                            "runtime data tree with tg_runtime_piece(${t})")
      endif()
    endforeach()
  endforeach()
endfunction()
