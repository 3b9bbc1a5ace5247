# Windows, 64-bit (x86_64): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake
# with -DVX_WINDOWS_DEPS=<the cross-built dependencies> (scripts/build-windows-deps).
set(VX_WINDOWS_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
