# Where each part installs, and the time stamp the generated documents carry.
# Included before the folders, whose install() rules use these names; the
# library's package and the packages themselves are made in packaging.cmake.
#
# Components: window (quenvar.exe), cli (quenvar-cli, its man page and shell
# completion), web (the page), library (headers, static libraries, the CMake
# package and the pkg-config file), docs (README and LICENSE).
include(GNUInstallDirs)

if(WIN32)
  # A Windows copy is one folder: the programs beside their README and LICENSE.
  set(QUENVAR_INSTALL_BINDIR .)
  set(QUENVAR_INSTALL_DOCDIR .)
else()
  set(QUENVAR_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(QUENVAR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quenvar)
endif()
set(QUENVAR_INSTALL_WEBDIR ${CMAKE_INSTALL_DATADIR}/quenvar/web)
set(QUENVAR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quenvar)
set(QUENVAR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quenvar)

# The date of generated documents (the man page): SOURCE_DATE_EPOCH when the
# caller sets it, otherwise the last commit's time, so a tree gives the same
# bytes whenever it is built.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUENVAR_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE QUENVAR_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_status ERROR_QUIET)
    if(NOT git_status EQUAL 0)
      set(QUENVAR_SOURCE_DATE_EPOCH "")
    endif()
  endif()
endif()
