# The Windows SDK: `make package-windows` (target package_windows) makes
# vornix-<version>-windows-<arch>.zip in the build folder:
#   README.md  what is where, building with gcc or Visual Studio, running
#   bin/       vornix.dll and the DLLs it needs (OpenAL Soft, libsndfile,
#              mpg123: under the LGPL, replaceable), bspmapdemo.exe
#   lib/       import libraries: libvornix.dll.a (MinGW), vornix.lib (Visual
#              Studio), vornix.def; cmake/Vornix/ for find_package(Vornix),
#              pkgconfig/vornix.pc
#   include/   vornix.h
#   examples/  the examples' sources and programs, with the DLLs beside them
#   bindings/  the Python, LuaJIT, Free Pascal, Gambas and C# bindings
#   docs/      the reference and the cheatsheet
#   Media/     what the demo and the examples load
#   licences/  the licence texts of everything inside
# Every program and DLL is stripped; nothing in it names the build folder.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  set(VX_WINDOWS_ARCH x86)
  set(_vx_dlltool_machine i386)
else()
  set(VX_WINDOWS_ARCH x64)
  set(_vx_dlltool_machine i386:x86-64)
endif()
# Both import libraries are short-format ones made from vornix.def (LLVM's
# dlltool, Debian's llvm): they hold no code, so Visual Studio's default
# /SAFESEH on x86 takes them, and every member is named vornix.dll.
find_program(VX_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(VX_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/vornix-${PROJECT_VERSION}-windows-${VX_WINDOWS_ARCH}.zip)
set(VX_WINDOWS_STAGE ${CMAKE_BINARY_DIR}/package-windows/vornix-${PROJECT_VERSION}-windows-${VX_WINDOWS_ARCH})
set(_stage ${VX_WINDOWS_STAGE})
list(TRANSFORM VX_EXAMPLES PREPEND ${CMAKE_SOURCE_DIR}/examples/ OUTPUT_VARIABLE _vx_example_paths)
list(TRANSFORM _vx_example_paths APPEND .c OUTPUT_VARIABLE _vx_example_sources)
set(_vx_strip_examples)
foreach(example IN LISTS VX_EXAMPLES)
  list(APPEND _vx_strip_examples COMMAND ${CMAKE_STRIP} -o ${_stage}/examples/${example}.exe $<TARGET_FILE:example_${example}>)
endforeach()

# The DLLs of bin/, stripped of their debugging data, and a copy beside the
# examples so that they start where they are unpacked.
set(_vx_strip_dlls)
set(_vx_shipped_dlls ${_stage}/bin/vornix.dll)
foreach(dll IN LISTS VX_WINDOWS_DLLS)
  get_filename_component(name ${dll} NAME)
  list(APPEND _vx_strip_dlls COMMAND ${CMAKE_STRIP} -o ${_stage}/bin/${name} ${dll})
  list(APPEND _vx_shipped_dlls ${_stage}/bin/${name})
endforeach()

# The files of each binding a program uses; the build's own files stay out.
set(_vx_binding_files
  python/vornix/__init__.py python/vornix/_base.py lua/vornix.lua pascal/vornix.pas gambas/vornix.gbs
  csharp/Vornix.cs)
# The managed assembly is Vornix.Net.dll, which a case-blind disk keeps apart
# from vornix.dll.
if(VX_MCS)
  list(APPEND _vx_binding_files csharp/Vornix.Net.dll)
endif()
set(_vx_copy_bindings)
foreach(file IN LISTS _vx_binding_files)
  get_filename_component(folder ${file} DIRECTORY)
  list(APPEND _vx_copy_bindings
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}/bindings/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/bindings/${file} ${_stage}/bindings/${folder})
endforeach()

# The package's own files: the CMake package, the .pc, and the licence of
# the engine itself as it reads for this SDK.
set(_vx_package_files ${CMAKE_BINARY_DIR}/package-windows-files)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/VornixConfig.cmake ${_vx_package_files}/VornixConfig.cmake COPYONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${_vx_package_files}/VornixConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/vornix.pc.in ${_vx_package_files}/vornix.pc @ONLY)
file(READ ${CMAKE_SOURCE_DIR}/cmake/deb/copyright _vx_copyright)
string(REPLACE "The packages are built" "The SDK is built" _vx_copyright "${_vx_copyright}")
string(REPLACE "libvornix.so.1" "vornix.dll" _vx_copyright "${_vx_copyright}")
file(WRITE ${_vx_package_files}/vornix.txt "${_vx_copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/deb/copyright)
# winpthreads and the MinGW-w64 runtime are linked into vornix.dll, the
# programs and OpenAL32.dll: their notices, as Debian gives them.
set(VX_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright)
if(NOT EXISTS ${VX_MINGW_COPYRIGHT})
  message(FATAL_ERROR "${VX_MINGW_COPYRIGHT} is missing: is mingw-w64-common installed?")
endif()

add_custom_target(package_windows
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage} ${VX_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}/bin ${_stage}/lib/cmake/Vornix ${_stage}/lib/pkgconfig
          ${_stage}/include ${_stage}/examples ${_stage}/licences ${_stage}/docs
  COMMAND ${CMAKE_STRIP} -o ${_stage}/bin/vornix.dll $<TARGET_FILE:vornix>
  COMMAND ${CMAKE_STRIP} -o ${_stage}/bin/bspmapdemo.exe $<TARGET_FILE:bspmapdemo>
  ${_vx_strip_dlls}
  COMMAND ${CMAKE_COMMAND} -E copy ${VX_DEF_FILE} ${_stage}/lib
  COMMAND ${CMAKE_COMMAND} -E chdir ${_stage}/lib
          ${VX_LLVM_DLLTOOL} -m ${_vx_dlltool_machine} -d vornix.def -D vornix.dll -l vornix.lib
  COMMAND ${CMAKE_COMMAND} -E chdir ${_stage}/lib
          ${VX_LLVM_DLLTOOL} -m ${_vx_dlltool_machine} -d vornix.def -D vornix.dll -l libvornix.dll.a
  COMMAND ${CMAKE_COMMAND} -E copy ${_vx_package_files}/VornixConfig.cmake ${_vx_package_files}/VornixConfigVersion.cmake
          ${_stage}/lib/cmake/Vornix
  COMMAND ${CMAKE_COMMAND} -E copy ${_vx_package_files}/vornix.pc ${_stage}/lib/pkgconfig
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/engine/vornix.h ${_stage}/include
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/examples/example.h ${_vx_example_sources} ${_stage}/examples
  ${_vx_strip_examples}
  COMMAND ${CMAKE_COMMAND} -E copy ${_vx_shipped_dlls} ${_stage}/examples
  ${_vx_copy_bindings}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_MEDIA_DIR} ${_stage}/Media
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/reference.md ${CMAKE_SOURCE_DIR}/docs/cheatsheet.md ${_stage}/docs
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_WINDOWS_DEPS}/licences ${_stage}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${_vx_package_files}/vornix.txt ${_stage}/licences/vornix.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${VX_MINGW_COPYRIGHT} ${_stage}/licences/mingw-w64.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${VX_IRRLICHT_SOURCE}/debian/copyright ${_stage}/licences/irrlicht.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/cmake/windows/README.md ${_stage}/README.md
  # The archive library reads the names through the locale: in the C locale
  # (LANG unset, a fresh machine's) it cannot find Media/Größe.bmp.
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package-windows
          ${CMAKE_COMMAND} -E tar cf ${VX_WINDOWS_ZIP} --format=zip vornix-${PROJECT_VERSION}-windows-${VX_WINDOWS_ARCH}
  DEPENDS vornix bspmapdemo examples bindings media
  COMMENT "Making ${VX_WINDOWS_ZIP}"
  VERBATIM)
