# What `cmake --install` (and `make install`, and the Debian package) puts
# under the prefix:
#   lib/libvornix.so*                the library with its soname links
#   include/vornix.h                 the interface
#   lib/pkgconfig/vornix.pc          for pkg-config
#   lib/cmake/Vornix/                for find_package(Vornix): Vornix::vornix
#   bin/bspmapdemo                   runs the demo from share/vornix
#   libexec/vornix/bspmapdemo        the demo program itself
#   share/vornix/Media/              the media the build prepares
#   share/doc/vornix/                the README and docs/
#   share/vornix/vornix-interface.json  the interface's description
#   lib/python3/dist-packages/vornix/   the Python binding
#   share/lua/5.1/vornix.lua         the LuaJIT binding
#   share/vornix/pascal/vornix.pas   the Free Pascal unit (source)
#   share/vornix/csharp/             the C# binding: Vornix.cs, and Vornix.dll
#                                    with its Mono dllmap (component csharp)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vornix)
set(VX_INSTALL_DEMODIR ${CMAKE_INSTALL_LIBEXECDIR}/vornix)
set(VX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vornix)

# The same name for a project that adds this tree with add_subdirectory.
add_library(Vornix::vornix ALIAS vornix)

install(TARGETS vornix EXPORT VornixTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/engine/vornix.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# CMake package.
install(EXPORT VornixTargets NAMESPACE Vornix:: DESTINATION ${VX_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/install/VornixConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/VornixConfig.cmake
  INSTALL_DESTINATION ${VX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/VornixConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/VornixConfig.cmake ${CMAKE_BINARY_DIR}/install/VornixConfigVersion.cmake
  DESTINATION ${VX_INSTALL_CMAKEDIR})

# pkg-config file, written when installing: its paths name the prefix given
# to `cmake --install`, which may differ from the one configured.
install(CODE "
  set(VX_PC_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/install/vornix.pc.in\")
  set(VX_PC_OUTPUT_DIR \"${CMAKE_BINARY_DIR}/install/pkgconfig\")
  set(VX_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(VX_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(VX_PC_VERSION \"${PROJECT_VERSION}\")
  set(VX_PC_SYSTEM_LIBDIRS \"${CMAKE_C_IMPLICIT_LINK_DIRECTORIES}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install/WritePkgConfig.cmake)

# The demo reads Media/ from its working directory: the launcher in bin/
# starts it in share/vornix, where the media lie.
if(TARGET bspmapdemo)
  file(RELATIVE_PATH _vx_demo_to_lib /${VX_INSTALL_DEMODIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(bspmapdemo PROPERTIES INSTALL_RPATH "$ORIGIN/${_vx_demo_to_lib}")
  install(TARGETS bspmapdemo RUNTIME DESTINATION ${VX_INSTALL_DEMODIR})
  file(RELATIVE_PATH VX_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${VX_INSTALL_DATADIR})
  file(RELATIVE_PATH VX_BIN_TO_DEMO /${CMAKE_INSTALL_BINDIR} /${VX_INSTALL_DEMODIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/install/bspmapdemo.sh.in ${CMAKE_BINARY_DIR}/install/bspmapdemo @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/bspmapdemo DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${VX_MEDIA_DIR}/ DESTINATION ${VX_INSTALL_DATADIR}/Media)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vornix)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vornix)

# The interface's description and the bindings written from it.
set(VX_INSTALL_PYTHONDIR lib/python3/dist-packages)
install(FILES ${VX_INTERFACE_JSON} DESTINATION ${VX_INSTALL_DATADIR})
install(DIRECTORY ${VX_PYTHON_PACKAGE} DESTINATION ${VX_INSTALL_PYTHONDIR} PATTERN __pycache__ EXCLUDE)
install(FILES ${VX_LUA_MODULE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lua/5.1)
install(FILES ${VX_PASCAL_UNIT} DESTINATION ${VX_INSTALL_DATADIR}/pascal)

# The C# binding; its installed dllmap names the installed library by its
# path from the assembly's folder.
set(VX_INSTALL_CSHARPDIR ${VX_INSTALL_DATADIR}/csharp)
file(RELATIVE_PATH VX_CSHARP_LIBRARY /${VX_INSTALL_CSHARPDIR} /${CMAKE_INSTALL_LIBDIR}/libvornix.so.1)
configure_file(${CMAKE_SOURCE_DIR}/bindings/csharp/Vornix.dll.config.in ${CMAKE_BINARY_DIR}/install/Vornix.dll.config @ONLY)
install(FILES ${VX_CSHARP_DIR}/Vornix.cs ${CMAKE_BINARY_DIR}/install/Vornix.dll.config
  DESTINATION ${VX_INSTALL_CSHARPDIR} COMPONENT csharp)
if(VX_MCS)
  install(FILES ${VX_CSHARP_DIR}/Vornix.dll DESTINATION ${VX_INSTALL_CSHARPDIR} COMPONENT csharp)
endif()
