# Installation (cmake --install BUILD --prefix P), desktop build:
#   P/bin/tumblegate                 launcher: prepares the per-user game folder, runs the game
#   P/bin/tumblegate-settings        settings, records, bindings and keys.conf
#   P/libexec/tumblegate/tumblegate  the program itself
#   P/share/tumblegate/              pictures, sounds, stages and the data kept beside the saves
#   P/share/applications/tumblegate.desktop, P/share/icons/hicolor/64x64/apps/tumblegate.png,
#   P/share/man/man6/tumblegate.6
if(TG_GP2X)
  return()  # the handheld build is packaged as a zip by scripts/arm-build.sh
endif()
include(GNUInstallDirs)

set(TG_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/tumblegate)
set(TG_INSTALL_PROGRAM ${CMAKE_INSTALL_LIBEXECDIR}/tumblegate/tumblegate)
# The launcher finds data and program relative to itself, so the tree can be moved.
foreach(kind DATA PROGRAM)
  if(IS_ABSOLUTE "${TG_INSTALL_${kind}}")
    set(TG_LAUNCH_${kind} "${TG_INSTALL_${kind}}")
  else()
    file(RELATIVE_PATH rel /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TG_INSTALL_${kind}})
    set(TG_LAUNCH_${kind} "$here/${rel}")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/scripts/tumblegate.sh ${CMAKE_BINARY_DIR}/launcher/tumblegate @ONLY)

install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/tumblegate DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tumblegate DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tumblegate)
if(TARGET tumblegate-settings)
  install(TARGETS tumblegate-settings DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${TG_RUNTIME_DIR}/ DESTINATION ${TG_INSTALL_DATA} PATTERN icon EXCLUDE)
install(FILES ${TG_RUNTIME_DIR}/icon/tumblegate.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES ${CMAKE_SOURCE_DIR}/dist/tumblegate.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/tumblegate.6 ${CMAKE_SOURCE_DIR}/dist/tumblegate-settings.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The installed program from an empty folder in a real window (Xvfb), its files and
# its settings command.
if(TG_BUILD_TESTS AND TG_BUILD_TOOLS AND TG_GENERATE_DATA)
  add_test(NAME Install.InstalledProgramInARealWindow
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/installed_program_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.InstalledProgramInARealWindow PROPERTIES
    SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 180)
endif()
