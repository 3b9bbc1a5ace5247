# The Windows SDK: `make package-windows` (target package_windows) makes
# vornix-<version>-windows-<arch>.zip in the build folder:
#   bin/       vornix.dll and the DLLs it needs (OpenAL Soft, libsndfile,
#              mpg123: under the LGPL, replaceable), bspmapdemo.exe
#   lib/       import libraries: libvornix.dll.a (MinGW), vornix.lib (MSVC),
#              and vornix.def
#   include/   vornix.h
#   examples/  the examples' sources and programs
#   bindings/  the Python, LuaJIT and Free Pascal bindings
#   Media/     what the demo and the examples load
#   licences/  the licence texts of everything inside
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  set(VX_WINDOWS_ARCH x86)
  set(_vx_dlltool_machine i386)
else()
  set(VX_WINDOWS_ARCH x64)
  set(_vx_dlltool_machine i386:x86-64)
endif()
set(VX_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/vornix-${PROJECT_VERSION}-windows-${VX_WINDOWS_ARCH}.zip)
set(_stage ${CMAKE_BINARY_DIR}/package-windows/vornix-${PROJECT_VERSION}-windows-${VX_WINDOWS_ARCH})
list(TRANSFORM VX_EXAMPLES PREPEND ${CMAKE_SOURCE_DIR}/examples/ OUTPUT_VARIABLE _vx_example_paths)
list(TRANSFORM _vx_example_paths APPEND .c OUTPUT_VARIABLE _vx_example_sources)
set(_vx_example_programs)
foreach(example IN LISTS VX_EXAMPLES)
  list(APPEND _vx_example_programs $<TARGET_FILE:example_${example}>)
endforeach()

add_custom_target(package_windows
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage} ${VX_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}/bin ${_stage}/lib ${_stage}/include ${_stage}/examples
          ${_stage}/licences
  COMMAND ${CMAKE_STRIP} -o ${_stage}/bin/vornix.dll $<TARGET_FILE:vornix>
  COMMAND ${CMAKE_STRIP} -o ${_stage}/bin/bspmapdemo.exe $<TARGET_FILE:bspmapdemo>
  COMMAND ${CMAKE_COMMAND} -E copy ${VX_WINDOWS_DLLS} ${_stage}/bin
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_LINKER_FILE:vornix> ${VX_DEF_FILE} ${_stage}/lib
  COMMAND ${CMAKE_DLLTOOL} -m ${_vx_dlltool_machine} -d ${VX_DEF_FILE} -D vornix.dll -l ${_stage}/lib/vornix.lib
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/engine/vornix.h ${_stage}/include
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/example.h ${_vx_example_sources}
          ${_vx_example_programs} ${_stage}/examples
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/bindings ${_stage}/bindings
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_MEDIA_DIR} ${_stage}/Media
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_WINDOWS_DEPS}/licences ${_stage}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/cmake/deb/copyright ${_stage}/licences/vornix.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${VX_IRRLICHT_SOURCE}/debian/copyright ${_stage}/licences/irrlicht.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package-windows
          ${CMAKE_COMMAND} -E tar cf ${VX_WINDOWS_ZIP} --format=zip vornix-${PROJECT_VERSION}-windows-${VX_WINDOWS_ARCH}
  DEPENDS vornix bspmapdemo examples bindings media
  COMMENT "Making ${VX_WINDOWS_ZIP}"
  VERBATIM)
