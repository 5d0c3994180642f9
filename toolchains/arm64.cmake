# Cross-builds the game for arm64 Linux (phones and boards running Debian) with Debian's
# aarch64-linux-gnu compiler, against the sysroot that `scripts/setup --arm64` unpacks. Programs
# of the build (the icon drawn at build time, every test) run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

if(DEFINED ENV{VIMBLE_ARM64_ROOT})
  set(VIMBLE_ARM64_ROOT $ENV{VIMBLE_ARM64_ROOT})
else()
  set(VIMBLE_ARM64_ROOT /var/cache/vimble-arm64)
endif()
set(CMAKE_SYSROOT ${VIMBLE_ARM64_ROOT}/sysroot)
if(NOT EXISTS ${CMAKE_SYSROOT}/.packages)
  message(FATAL_ERROR "no arm64 sysroot in ${CMAKE_SYSROOT}: run scripts/setup --arm64")
endif()

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${CMAKE_SYSROOT})

# Libraries, headers and CMake packages from the sysroot only; programs from this machine.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)
