# Cross build for 64-bit ARM Linux (the CPU of today's phones) with Debian's cross compiler and
# the arm64 libraries of the multi-arch package set. Programs built with it (the game, the test
# binaries, test discovery) run on this machine through qemu's user-mode emulator.
#   cmake -S . -B build/cross-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and package configs are looked for under lib/aarch64-linux-gnu (the library
# architecture), so the host's x86-64 ones are never picked; programs come from the host.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The programs run against the multi-arch arm64 runtime (/lib/ld-linux-aarch64.so.1 and
# /usr/lib/aarch64-linux-gnu), the one the libraries were built for. Pointing the emulator at the
# cross toolchain's own copy (-L /usr/aarch64-linux-gnu) mixes two C libraries and hangs threads.
# The leak checker stops the world through ptrace, which the emulator cannot give it: it is off
# for every program run this way (the address and undefined-behaviour checks work).
find_program(SW_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ASAN_OPTIONS=detect_leaks=0 ${SW_QEMU_AARCH64})
