# The libraries of the Windows build: Debian's mingw-w64 zlib, and the rest
# cross-built from Debian's source packages by scripts/build-windows-deps
# into VX_WINDOWS_DEPS (include/, lib/, bin/). OpenAL Soft, libsndfile and
# mpg123 are DLLs shipped beside vornix.dll; the others are linked in.
if(NOT VX_WINDOWS_DEPS OR NOT EXISTS ${VX_WINDOWS_DEPS}/.built)
  message(FATAL_ERROR "The cross-built libraries are not in '${VX_WINDOWS_DEPS}': run scripts/install-deps --windows")
endif()
# A new build of the libraries (another key) is found afresh: what was found
# in the old one is forgotten.
if(DEFINED VX_WINDOWS_DEPS_FOUND AND NOT VX_WINDOWS_DEPS_FOUND STREQUAL VX_WINDOWS_DEPS)
  get_cmake_property(_vx_cached CACHE_VARIABLES)
  foreach(v IN LISTS _vx_cached)
    string(FIND "$CACHE{${v}}" "${VX_WINDOWS_DEPS_FOUND}" _at)
    if(_at EQUAL 0)
      unset(${v} CACHE)
    endif()
  endforeach()
endif()
set(VX_WINDOWS_DEPS_FOUND ${VX_WINDOWS_DEPS} CACHE INTERNAL "")
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
# zlib is linked in: Debian's mingw-w64 package has its DLL too.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(BZip2 REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/Irrlicht.cmake)

# vx_windows_dll(<target> <import library> <dll>): a DLL of VX_WINDOWS_DEPS
# under the name the Linux build's pkg-config target has.
set(VX_WINDOWS_DLLS "" CACHE INTERNAL "")
function(vx_windows_dll target implib dll)
  foreach(f ${VX_WINDOWS_DEPS}/lib/${implib} ${VX_WINDOWS_DEPS}/bin/${dll})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "${f} is missing: run scripts/install-deps --windows")
    endif()
  endforeach()
  add_library(${target} SHARED IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_IMPLIB ${VX_WINDOWS_DEPS}/lib/${implib}
    IMPORTED_LOCATION ${VX_WINDOWS_DEPS}/bin/${dll}
    INTERFACE_INCLUDE_DIRECTORIES ${VX_WINDOWS_DEPS}/include)
  set(VX_WINDOWS_DLLS ${VX_WINDOWS_DLLS} ${VX_WINDOWS_DEPS}/bin/${dll} CACHE INTERNAL "")
endfunction()
vx_windows_dll(PkgConfig::OPENAL libOpenAL32.dll.a OpenAL32.dll)
vx_windows_dll(PkgConfig::SNDFILE libsndfile.dll.a libsndfile.dll)
vx_windows_dll(PkgConfig::MPG123 libmpg123.dll.a libmpg123-0.dll)
# libvorbisfile, linked in, with the codecs under it.
add_library(PkgConfig::VORBISFILE INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::VORBISFILE PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${VX_WINDOWS_DEPS}/include
  INTERFACE_LINK_LIBRARIES "${VX_WINDOWS_DEPS}/lib/libvorbisfile.a;${VX_WINDOWS_DEPS}/lib/libvorbis.a;${VX_WINDOWS_DEPS}/lib/libogg.a")

set(VX_IRRLICHT_MEDIA_DIR /usr/share/doc/libirrlicht-dev/media CACHE PATH "Irrlicht's media folder")
find_program(VX_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
