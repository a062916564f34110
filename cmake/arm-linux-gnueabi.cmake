# Cross build for the handheld: Debian's arm-linux-gnueabi toolchain (ARMv5TE, EABI, soft float)
# against the armel sysroot made by scripts/arm-sysroot.sh; programs run under qemu-arm.
#
#   cmake --preset handheld [-DTG_ARM_SYSROOT=DIR]
# Without TG_ARM_SYSROOT the sysroot is looked for where scripts/arm-sysroot.sh puts the
# current layout (sysroot-3).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

if(NOT TG_ARM_SYSROOT)
  if(DEFINED ENV{TG_ARM_SYSROOT})
    set(TG_ARM_SYSROOT "$ENV{TG_ARM_SYSROOT}")
  elseif(DEFINED ENV{TG_ARM_CACHE})
    set(TG_ARM_SYSROOT "$ENV{TG_ARM_CACHE}/sysroot-3")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(TG_ARM_SYSROOT "$ENV{XDG_CACHE_HOME}/tumblegate-arm/sysroot-3")
  else()
    set(TG_ARM_SYSROOT "$ENV{HOME}/.cache/tumblegate-arm/sysroot-3")
  endif()
endif()
if(NOT EXISTS "${TG_ARM_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "No ARM sysroot at ${TG_ARM_SYSROOT}: run scripts/arm-sysroot.sh")
endif()
set(TG_ARM_SYSROOT "${TG_ARM_SYSROOT}" CACHE PATH "armel sysroot made by scripts/arm-sysroot.sh")
# try_compile projects read this file again and need the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TG_ARM_SYSROOT)

set(CMAKE_SYSROOT "${TG_ARM_SYSROOT}")
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

set(CMAKE_FIND_ROOT_PATH "${TG_ARM_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers from the sysroot's .pc files only, with paths inside the sysroot.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TG_ARM_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
  "${TG_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${TG_ARM_SYSROOT}/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# qemu carries out unaligned loads and stores that an ARMv5 core would rotate or fault on, so
# the tests cannot catch them: the compiler rejects casts that raise a pointer's alignment.
#
# 64-bit file offsets and inode numbers: with 32-bit ones, readdir and stat fail (EOVERFLOW)
# on file systems that hand out larger values, as ext4 does to the emulator.
set(CMAKE_C_FLAGS_INIT "-Wcast-align -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-Wcast-align -D_FILE_OFFSET_BITS=64")

# SDL, SDL_mixer and the codecs come from their archives (the sysroot has no .so
# development links for them), so every program also gets the libraries those archives call.
# What the device must provide is then glibc and the few shared libraries listed last.
set(CMAKE_C_STANDARD_LIBRARIES_INIT
  "-lvorbisfile -lvorbis -logg -lmikmod -lFLAC -lmad -l:libfluidsynth.so.3 -lasound -lpulse-simple -lpulse -lX11 -lXext -lcaca -lm -ldl -lpthread")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "${CMAKE_C_STANDARD_LIBRARIES_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,-z,noexecstack")

# Tests and test discovery run the ARM programs under qemu, with an ARMv5TE CPU model so that
# nothing newer slips in, and the sysroot as the root for the dynamic loader and libraries.
find_program(TG_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TG_QEMU_ARM};-cpu;arm926;-L;${TG_ARM_SYSROOT}")
