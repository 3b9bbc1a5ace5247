# Windows, 32-bit (i686): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake
# with -DVX_WINDOWS_DEPS=<the cross-built dependencies> (scripts/build-windows-deps).
set(VX_WINDOWS_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
