# The browser build: Debian's emscripten, with the C libraries scripts/web-libraries built from
# Debian's source packages (VIMBLE_WEB_CACHE, /var/cache/vimble-web by default).
# Programs built for the tests run under Node, which must not fetch their .wasm (see the README).
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{VIMBLE_WEB_CACHE})
  set(VIMBLE_WEB_SYSROOT "$ENV{VIMBLE_WEB_CACHE}/sysroot")
else()
  set(VIMBLE_WEB_SYSROOT /var/cache/vimble-web/sysroot)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${VIMBLE_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${VIMBLE_WEB_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${VIMBLE_WEB_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Debian's emscripten finds its acorn module only with this, and its compiler runs under ninja.
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Threads (the paint workers) need shared memory, and the game catches its own errors. The
# stand-ins fill in what emscripten's libraries lack.
set(CMAKE_CXX_FLAGS_INIT
    "-pthread -fexceptions -include ${CMAKE_CURRENT_LIST_DIR}/../backends/web/LibraryStandIns.hpp")
set(CMAKE_C_FLAGS_INIT "-pthread")
# Cairo 1.16 calls its spline callbacks through a pointer of another type, which WebAssembly traps.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-pthread -fexceptions -sALLOW_MEMORY_GROWTH=1 -sEMULATE_FUNCTION_POINTER_CASTS=1")
