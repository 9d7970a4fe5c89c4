# Windows on x86_64, cross-compiled on Debian with MinGW-w64 (its compilers on POSIX threads)
# against the libraries scripts/windows-deps builds; what is built for the target runs here under
# Wine.
#   -DVELMORA_WINDOWS_DEPS=PREFIX;...   the libraries' prefixes, as scripts/windows-deps prints them
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# What is built for the target runs here under Wine (scripts/wine), in the prefix that
# scripts/windows-deps keeps beside the libraries.
set(velmora_wine_prefix "$ENV{HOME}/.cache/velmora-ng/windows/wine")
if(VELMORA_WINDOWS_DEPS)
  list(GET VELMORA_WINDOWS_DEPS 0 velmora_first_prefix)
  get_filename_component(velmora_wine_prefix "${velmora_first_prefix}/../wine" ABSOLUTE)
endif()
get_filename_component(velmora_wine "${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${velmora_wine_prefix}" ${velmora_wine})

# libstdc++, libgcc and winpthread are linked in: what is built imports Windows' own DLLs and
# those shipped beside it alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Libraries, headers and packages come from the prefixes and MinGW-w64's own folder, never from
# this machine's; programs are this machine's.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${VELMORA_WINDOWS_DEPS})
set(CMAKE_PREFIX_PATH ${VELMORA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefixes' modules alone.
set(pkgconfig_dirs ${VELMORA_WINDOWS_DEPS})
list(TRANSFORM pkgconfig_dirs APPEND /lib/pkgconfig)
set(share_dirs ${VELMORA_WINDOWS_DEPS})
list(TRANSFORM share_dirs APPEND /share/pkgconfig)
string(JOIN : pkgconfig_libdir ${pkgconfig_dirs} ${share_dirs})
set(ENV{PKG_CONFIG_LIBDIR} "${pkgconfig_libdir}")
unset(ENV{PKG_CONFIG_PATH})
