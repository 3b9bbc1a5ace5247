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
# under the name the Linux build's pkg-config target has. They are the sound
# engine's DLLs, and a program that never plays a sound must start without
# them: what links them imports them through a delay-load import library made
# here from the DLL's own export table (dlltool), so Windows' loader does not
# ask for the DLL when the program starts; the sound engine loads it when it
# starts (sound/system_messages_windows.cpp), before any call into it.
#
# On 32-bit Windows the delay-load stubs dlltool makes call through a null
# address (every sound test crashed on its first call into OpenAL Soft):
# there the DLLs are imported as usual, and a 32-bit program needs them
# beside it to start (VX_SOUND_DLLS_LOADED_LATE says which).
set(VX_WINDOWS_DLLS "" CACHE INTERNAL "")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VX_SOUND_DLLS_LOADED_LATE OFF CACHE INTERNAL "")
else()
  set(VX_SOUND_DLLS_LOADED_LATE ON CACHE INTERNAL "")
  set(_vx_delay_machine i386:x86-64)
endif()
function(vx_windows_dll target implib dll)
  foreach(f ${VX_WINDOWS_DEPS}/lib/${implib} ${VX_WINDOWS_DEPS}/bin/${dll})
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "${f} is missing: run scripts/install-deps --windows")
    endif()
  endforeach()
  set(_dll ${VX_WINDOWS_DEPS}/bin/${dll})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_dll})
  if(NOT VX_SOUND_DLLS_LOADED_LATE)
    add_library(${target} SHARED IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
      IMPORTED_IMPLIB ${VX_WINDOWS_DEPS}/lib/${implib}
      IMPORTED_LOCATION ${_dll}
      INTERFACE_INCLUDE_DIRECTORIES ${VX_WINDOWS_DEPS}/include)
    set(VX_WINDOWS_DLLS ${VX_WINDOWS_DLLS} ${_dll} CACHE INTERNAL "")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${_dll} OUTPUT_VARIABLE _dump RESULT_VARIABLE _rc)
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[[^\n]*\n)+" _table "${_dump}")
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" _rows "${_table}")
  if(NOT _rc EQUAL 0 OR NOT _rows)
    message(FATAL_ERROR "The export table of ${_dll} could not be read (${CMAKE_OBJDUMP} -p)")
  endif()
  set(_def "LIBRARY ${dll}\nEXPORTS\n")
  foreach(row IN LISTS _rows)
    string(REGEX REPLACE ".* ([^ ]+)$" "\\1" _name "${row}")
    string(APPEND _def "    ${_name}\n")
  endforeach()
  get_filename_component(_base ${dll} NAME_WE)
  set(_delay ${CMAKE_BINARY_DIR}/delayload/lib${_base}.delay.a)
  file(WRITE ${CMAKE_BINARY_DIR}/delayload/${_base}.def "${_def}")
  execute_process(COMMAND ${CMAKE_DLLTOOL} -m ${_vx_delay_machine} -d ${CMAKE_BINARY_DIR}/delayload/${_base}.def
                          -D ${dll} -y ${_delay} RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The delay-load import library of ${dll} could not be made:\n${_err}")
  endif()
  add_library(${target} SHARED IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_IMPLIB ${_delay}
    IMPORTED_LOCATION ${_dll}
    INTERFACE_INCLUDE_DIRECTORIES ${VX_WINDOWS_DEPS}/include)
  set(VX_WINDOWS_DLLS ${VX_WINDOWS_DLLS} ${_dll} CACHE INTERNAL "")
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
