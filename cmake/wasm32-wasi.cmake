# Toolchain of the web edition: Debian's clang and lld for wasm32-wasi, with
# wasi-libc and libc++ from Debian's packages (their headers and libraries
# sit under /usr, where clang looks for this target by itself). The module is
# a WASI reactor: no main, the page calls its exports.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

find_program(CMAKE_C_COMPILER NAMES clang-14 clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# The engine throws nothing, and the page has no use for unwinding tables.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-mexec-model=reactor -Wl,--gc-sections -Wl,--strip-all")
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")
# Every first visit downloads the module, so its size counts more than its
# speed (a conversion takes microseconds either way): -Oz, not -Os.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "The module's MinSizeRel flags")

# CMake's compiler check links a program with main; a reactor has none.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(QUENVAR_WASM ON CACHE BOOL "Build the web edition's WebAssembly module" FORCE)
