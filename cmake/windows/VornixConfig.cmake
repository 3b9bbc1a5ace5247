# find_package(Vornix) from the unpacked Windows SDK gives the imported
# target Vornix::vornix: link it and include "vornix.h". The SDK may be
# unpacked anywhere: every path is taken from where this file lies
# (lib/cmake/Vornix/). Visual Studio links vornix.lib, MinGW libvornix.dll.a.
get_filename_component(_vornix_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET Vornix::vornix)
  add_library(Vornix::vornix SHARED IMPORTED)
  if(MSVC)
    set(_vornix_implib "${_vornix_root}/lib/vornix.lib")
  else()
    set(_vornix_implib "${_vornix_root}/lib/libvornix.dll.a")
  endif()
  set_target_properties(Vornix::vornix PROPERTIES
    IMPORTED_LOCATION "${_vornix_root}/bin/vornix.dll"
    IMPORTED_IMPLIB "${_vornix_implib}"
    INTERFACE_INCLUDE_DIRECTORIES "${_vornix_root}/include")
  unset(_vornix_implib)
endif()
# The DLLs a program needs beside it: copy them next to its .exe, e.g.
#   add_custom_command(TARGET game POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy
#     ${VORNIX_RUNTIME_DLLS} $<TARGET_FILE_DIR:game>)
file(GLOB VORNIX_RUNTIME_DLLS "${_vornix_root}/bin/*.dll")
set(Vornix_FOUND TRUE)
unset(_vornix_root)
