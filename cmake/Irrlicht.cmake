# Irrlicht 1.8.5, built by us from Debian's source package with our patches.
#
# scripts/install-deps unpacks Debian's source (with Debian's own patches
# applied) into a cache folder; here the sources are copied into the build
# tree, patches/irrlicht/*.patch applied in order, and the result compiled as
# a static, position-independent library with hidden symbols that libvornix.so
# links. Only the OpenGL and null drivers are built; every mesh and image
# loader and writer and every archive reader is kept.

set(VX_IRRLICHT_VERSION 1.8.5+ds2-1)
if(DEFINED ENV{VORNIX_CACHE})
  set(_vx_cache $ENV{VORNIX_CACHE})
else()
  set(_vx_cache /var/cache/vornix)
endif()
set(VX_IRRLICHT_SOURCE ${_vx_cache}/irrlicht-${VX_IRRLICHT_VERSION} CACHE PATH
  "Irrlicht's unpacked Debian source package (scripts/install-deps fetches it)")
if(NOT EXISTS ${VX_IRRLICHT_SOURCE}/.unpacked)
  message(FATAL_ERROR "Irrlicht source not found in ${VX_IRRLICHT_SOURCE}: run scripts/install-deps")
endif()

# --- The patched tree -------------------------------------------------------
# Prepared afresh whenever a patch changes; files are then copied into the
# tree the build compiles only when their content differs, so editing one
# patch recompiles only the files it touches.
get_filename_component(_vx_root ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(GLOB VX_IRRLICHT_PATCHES ${_vx_root}/patches/irrlicht/*.patch)
list(SORT VX_IRRLICHT_PATCHES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VX_IRRLICHT_PATCHES}
  ${_vx_root}/patches/irrlicht)
set(_vx_stamp_text "${VX_IRRLICHT_SOURCE}\n")
foreach(p IN LISTS VX_IRRLICHT_PATCHES)
  file(SHA256 ${p} _h)
  string(APPEND _vx_stamp_text "${_h}\n")
endforeach()
set(VX_IRRLICHT_DIR ${CMAKE_BINARY_DIR}/irrlicht)
set(_vx_stamp ${VX_IRRLICHT_DIR}/.patched)
set(_vx_old_stamp "")
if(EXISTS ${_vx_stamp})
  file(READ ${_vx_stamp} _vx_old_stamp)
endif()
if(NOT _vx_old_stamp STREQUAL _vx_stamp_text)
  set(_vx_new ${CMAKE_BINARY_DIR}/irrlicht.new)
  file(REMOVE_RECURSE ${_vx_new})
  file(MAKE_DIRECTORY ${_vx_new}/source)
  file(COPY ${VX_IRRLICHT_SOURCE}/include DESTINATION ${_vx_new})
  file(COPY ${VX_IRRLICHT_SOURCE}/source/Irrlicht DESTINATION ${_vx_new}/source)
  foreach(p IN LISTS VX_IRRLICHT_PATCHES)
    execute_process(COMMAND patch -p1 -s -N --no-backup-if-mismatch -r - -i ${p}
      WORKING_DIRECTORY ${_vx_new} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Irrlicht patch ${p} does not apply:\n${out}")
    endif()
  endforeach()
  file(GLOB_RECURSE _vx_files RELATIVE ${_vx_new} ${_vx_new}/*)
  foreach(f IN LISTS _vx_files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_vx_new}/${f} ${VX_IRRLICHT_DIR}/${f})
  endforeach()
  # Files that a patch added before and no longer adds.
  file(GLOB_RECURSE _vx_old_files RELATIVE ${VX_IRRLICHT_DIR} ${VX_IRRLICHT_DIR}/*)
  foreach(f IN LISTS _vx_old_files)
    if(NOT EXISTS ${_vx_new}/${f} AND NOT f STREQUAL ".patched")
      file(REMOVE ${VX_IRRLICHT_DIR}/${f})
    endif()
  endforeach()
  file(REMOVE_RECURSE ${_vx_new})
  file(WRITE ${_vx_stamp} "${_vx_stamp_text}")
endif()

# --- The library ------------------------------------------------------------
if(NOT WIN32)
  find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
  find_package(BZip2 REQUIRED)
endif()

# Not built: the software renderers, the Direct3D drivers, the Cg material
# renderers and the devices of other platforms (the Win32 device on Windows,
# the X11 one elsewhere).
if(WIN32)
  set(_vx_other_devices "Linux|WinCE|SDL|FB")
else()
  set(_vx_other_devices "Win32|WinCE|SDL|FB")
endif()

# vx_add_irrlicht(<target> <tree>): Irrlicht's sources in <tree> (its include/
# and source/Irrlicht/) compiled as a static library with our configuration.
# The patched tree makes vx_irrlicht; the benchmarks add the cached source as
# it comes, without our patches, as a reference.
function(vx_add_irrlicht target tree)
  set(_vx_src ${tree}/source/Irrlicht)
  file(GLOB _vx_sources ${_vx_src}/*.cpp ${_vx_src}/aesGladman/*.cpp)
  list(FILTER _vx_sources EXCLUDE REGEX
    "/(CSoftware[^/]*|CTR[^/]*|CZBuffer|CDepthBuffer|IBurningShader|CBurningShader[^/]*|CD3D[^/]*|C[A-Za-z0-9]*Cg[A-Za-z]*|CIrrDevice(${_vx_other_devices}))\\.cpp$")
  add_library(${target} STATIC ${_vx_sources})
  target_include_directories(${target} SYSTEM PUBLIC ${tree}/include)
  target_include_directories(${target} PRIVATE ${_vx_src})
  # The configuration every user of the headers must share with the library.
  target_compile_definitions(${target} PUBLIC
    _IRR_STATIC_LIB_ NO_IRR_COMPILE_WITH_SOFTWARE_ NO_IRR_COMPILE_WITH_BURNINGSVIDEO_)
  target_compile_definitions(${target} PRIVATE IRRLICHT_EXPORTS=1)
  # Not built: loaders that hang or crash on damaged files and are not worth
  # hardening, so their files are refused as a format no loader reads. Four
  # read the files of editors long gone (Cartography Shop .csm, DeleD .dmf,
  # FSRad .oct, 3D World Studio .smf); three read their formats as chains of
  # offsets and sizes from the file used unchecked at every step (Half-Life
  # .mdl, a memory image of the file with some twenty offset tables;
  # LightWave .lwo and Ogre .mesh, nested chunks whose sizes are counted down
  # past zero), where a patch would be a rewrite.
  target_compile_definitions(${target} PRIVATE NO_IRR_COMPILE_WITH_CSM_LOADER_
    NO_IRR_COMPILE_WITH_DMF_LOADER_ NO_IRR_COMPILE_WITH_OCT_LOADER_ NO_IRR_COMPILE_WITH_SMF_LOADER_
    NO_IRR_COMPILE_WITH_HALFLIFE_LOADER_ NO_IRR_COMPILE_WITH_LWO_LOADER_ NO_IRR_COMPILE_WITH_OGRE_LOADER_)
  # Debian's flags (debian/rules with hardening=+all, then Irrlicht's Makefile
  # in release mode), so the frames we render are the ones Debian's build
  # renders. Exceptions stay on: our patches turn a failed allocation inside a
  # loader into a refused file instead of an abort.
  set_target_properties(${target} PROPERTIES
    CXX_EXTENSIONS ON
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # The sanitizer builds optimise less and keep only line tables (-O1 -g1),
  # which nearly halves their compile time; without fast-math the frames are
  # the same, and reports still name file and line.
  if(VX_SANITIZE)
    set(_vx_opt -O1 -g1)
  else()
    set(_vx_opt -O3)
  endif()
  target_compile_options(${target} PRIVATE
    -UNDEBUG -g -O2 -fstack-protector-strong -Wformat -Werror=format-security
    -pipe -fstrict-aliasing $<$<CXX_COMPILER_ID:GNU>:-fexpensive-optimizations> ${_vx_opt} -w
    # clang (the fuzz build) refuses the C++17-removed 'register' unless told.
    $<$<CXX_COMPILER_ID:Clang>:-Wno-register>)
  if(NOT VX_SANITIZE)
    target_compile_definitions(${target} PRIVATE _FORTIFY_SOURCE=2)
  endif()
  if(WIN32)
    # Neither Direct3D nor DirectInput: the OpenGL driver and Windows' own
    # joystick functions (winmm). The stack protector's runtime is linked in.
    target_compile_definitions(${target} PUBLIC
      NO_IRR_COMPILE_WITH_DIRECT3D_9_ NO_IRR_COMPILE_WITH_DIRECT3D_8_ NO_IRR_COMPILE_WITH_DIRECTINPUT_JOYSTICK_)
    target_link_libraries(${target} PUBLIC
      OpenGL::GL ZLIB::ZLIB PNG::PNG JPEG::JPEG BZip2::BZip2 winmm gdi32 user32 ssp)
  else()
    target_link_libraries(${target} PUBLIC
      OpenGL::GL X11::X11 X11::Xxf86vm ZLIB::ZLIB PNG::PNG JPEG::JPEG BZip2::BZip2)
  endif()
endfunction()

vx_add_irrlicht(vx_irrlicht ${VX_IRRLICHT_DIR})
add_library(Irrlicht::Irrlicht ALIAS vx_irrlicht)
