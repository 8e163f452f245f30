# The library's installed form (headers, static libraries, a CMake package
# and a pkg-config file), README and LICENSE, and the packages CPack makes:
#   host tree:  quenvar_<version>_<arch>.deb (command line, man page,
#               completion, library, docs, and the page taken from the wasm
#               tree) and quenvar-web-<version>.tar.gz (the page alone);
#   win32 tree: quenvar-<version>-win32.zip (the two programs and the docs).
# scripts/release.sh builds the three trees and runs cpack in them.

if(NOT QUENVAR_WASM)
  # inspect.h, the 128-bit integer its patterns are and the directions of
  # rounding, and the engine's two public headers: everything else they include is the standard library's.
  set_target_properties(quenvar_convert PROPERTIES EXPORT_NAME convert)
  set_target_properties(quenvar_inspect PROPERTIES EXPORT_NAME inspect)
  set_target_properties(quenvar_numeric PROPERTIES EXPORT_NAME numeric)
  install(TARGETS quenvar_numeric quenvar_convert quenvar_inspect EXPORT QuenvarTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    INCLUDES DESTINATION ${QUENVAR_INSTALL_INCLUDEDIR})
  install(FILES inspect/inspect.h numeric/rounding.h numeric/uint128.h convert/float_convert.h convert/int_convert.h
    DESTINATION ${QUENVAR_INSTALL_INCLUDEDIR} COMPONENT library)
  install(EXPORT QuenvarTargets NAMESPACE Quenvar:: DESTINATION ${QUENVAR_INSTALL_CMAKEDIR} COMPONENT library)

  include(CMakePackageConfigHelpers)
  configure_package_config_file(cmake/QuenvarConfig.cmake.in ${PROJECT_BINARY_DIR}/QuenvarConfig.cmake
    INSTALL_DESTINATION ${QUENVAR_INSTALL_CMAKEDIR})
  # Before 1.0 a new minor version may change the interface.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuenvarConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/QuenvarConfig.cmake ${PROJECT_BINARY_DIR}/QuenvarConfigVersion.cmake
    DESTINATION ${QUENVAR_INSTALL_CMAKEDIR} COMPONENT library)

  # The pkg-config file finds the prefix from its own place, so the same file
  # serves /usr, /usr/local or any --prefix.
  file(RELATIVE_PATH QUENVAR_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" QUENVAR_PC_TO_PREFIX "${QUENVAR_PC_TO_PREFIX}")
  configure_file(cmake/quenvar.pc.in ${PROJECT_BINARY_DIR}/quenvar.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/quenvar.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT library)
endif()

install(FILES README.md LICENSE DESTINATION ${QUENVAR_INSTALL_DOCDIR} COMPONENT docs)

# ---------------------------------------------------------------- packages
set(CPACK_PACKAGE_NAME quenvar)
set(CPACK_PACKAGE_VENDOR "the Quenvar authors")
set(CPACK_PACKAGE_CONTACT "the Quenvar authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact answers about IEEE 754 binary formats")
set(CPACK_PACKAGE_DESCRIPTION "quenvar-cli converts decimal text to the bit patterns of six binary
formats and back, exactly, and shows their fields, exact values, shortest
texts and errors; with its man page, shell completion, the web page and the
inspection library.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_VERBATIM_VARIABLES ON)
# Every file and folder gets the same time stamp and mode bits before it is
# archived (see the script); the archives then depend on the sources only.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_normalise.cmake)
set(CPACK_QUENVAR_SOURCE_DATE_EPOCH "${QUENVAR_SOURCE_DATE_EPOCH}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quenvar-${PROJECT_VERSION}-win32)
  set(CPACK_INSTALL_CMAKE_PROJECTS
    ${PROJECT_BINARY_DIR} Quenvar window /
    ${PROJECT_BINARY_DIR} Quenvar cli /
    ${PROJECT_BINARY_DIR} Quenvar docs /)
else()
  set(QUENVAR_WEB_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/wasm CACHE PATH
    "The wasm preset's build tree, whose page the .deb and the page's archive take")
  set(CPACK_GENERATOR DEB TGZ)
  # Each generator takes its own parts (the file is read once per generator).
  configure_file(cmake/cpack_generators.cmake.in ${PROJECT_BINARY_DIR}/QuenvarCPackGenerators.cmake @ONLY)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/QuenvarCPackGenerators.cmake)
endif()
include(CPack)
