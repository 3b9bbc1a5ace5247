# Cross-compiling for Windows with Debian's mingw-w64 (the -posix compilers,
# whose C++ library has std::thread and std::mutex). Included by the
# per-architecture toolchain files, which set VX_WINDOWS_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)
if(VX_WINDOWS_TRIPLE MATCHES "^i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()
set(CMAKE_C_COMPILER ${VX_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VX_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VX_WINDOWS_TRIPLE}-windres)
set(CMAKE_AR ${VX_WINDOWS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VX_WINDOWS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_DLLTOOL ${VX_WINDOWS_TRIPLE}-dlltool CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${VX_WINDOWS_TRIPLE}-objdump CACHE FILEPATH "")
# The cross-built dependencies (scripts/build-windows-deps) come before the
# compiler's own folder; nothing of the build machine's is ever found.
set(CMAKE_FIND_ROOT_PATH /usr/${VX_WINDOWS_TRIPLE} ${VX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# try_compile projects see the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VX_WINDOWS_DEPS)
# The GCC runtime, the C++ library and the thread library are linked into
# each program and DLL: they need no DLLs but Windows' own and ours.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
