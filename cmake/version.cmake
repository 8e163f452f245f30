# The version, written once: project(Quenvar VERSION ...) in the top-level
# CMakeLists.txt. quenvar_write_version(VERSION DIR) makes from it, in DIR,
#   quenvar_version.h   the numbers and the title, for quenvar.rc and the
#                       About text (from res/quenvar_version.h.in);
#   quenvar.manifest    the manifest with its assemblyIdentity version
#                       (from res/quenvar.manifest.in).
# Example: quenvar_write_version(0.9.8 build/generated) defines
# QUENVAR_TITLE "Quenvar V0.98" and writes version="0.9.8.0".
#
# quenvar_read_version(VAR) reads that version out of the top-level
# CMakeLists.txt, for the builds that are projects of their own (fuzz/).

set(QUENVAR_VERSION_DIR ${CMAKE_CURRENT_LIST_DIR})

function(quenvar_write_version version dir)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "the version must be MAJOR.MINOR.PATCH, not \"${version}\"")
  endif()
  set(QUENVAR_VERSION_MAJOR ${CMAKE_MATCH_1})
  set(QUENVAR_VERSION_MINOR ${CMAKE_MATCH_2})
  set(QUENVAR_VERSION_PATCH ${CMAKE_MATCH_3})
  # The title runs minor and patch together: 0.9.10 would read as 0.910.
  if(QUENVAR_VERSION_MINOR GREATER 9 OR QUENVAR_VERSION_PATCH GREATER 9)
    message(FATAL_ERROR "the title \"VM.mp\" holds one-digit minor and patch numbers only")
  endif()
  set(QUENVAR_VERSION_DOTTED ${version}.0)
  configure_file(${QUENVAR_VERSION_DIR}/../res/quenvar_version.h.in ${dir}/quenvar_version.h @ONLY)
  configure_file(${QUENVAR_VERSION_DIR}/../res/quenvar.manifest.in ${dir}/quenvar.manifest @ONLY)
endfunction()

function(quenvar_read_version var)
  file(STRINGS ${QUENVAR_VERSION_DIR}/../CMakeLists.txt line REGEX "^project\\(Quenvar VERSION ")
  if(NOT line MATCHES "VERSION ([0-9.]+)")
    message(FATAL_ERROR "no project(Quenvar VERSION ...) line in the top-level CMakeLists.txt")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
