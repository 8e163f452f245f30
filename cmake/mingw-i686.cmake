# Cross toolchain: 32-bit Windows programs built on Linux with mingw-w64
# (Debian's g++-mingw-w64-i686). Test programs run through Wine, so ctest
# can run the cross-built unit tests as if they were native.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(QUENVAR_MINGW_TRIPLET i686-w64-mingw32)

# The posix thread model: GoogleTest needs std::mutex, which GCC 12 has only
# there. The program itself uses no thread and so links no winpthread.
find_program(CMAKE_C_COMPILER NAMES ${QUENVAR_MINGW_TRIPLET}-gcc-posix ${QUENVAR_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUENVAR_MINGW_TRIPLET}-g++-posix ${QUENVAR_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUENVAR_MINGW_TRIPLET}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${QUENVAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program carries its runtime, so Wine needs no DLL search path for
# the mingw-w64 DLLs and the program runs copied alone onto Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(QUENVAR_WINE NAMES wine)
if(QUENVAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENVAR_WINE})
endif()
