# What `cmake --install` (and `make install`, and the Debian packages) puts
# under the prefix, by component (LIB is lib/<multiarch>, e.g.
# lib/x86_64-linux-gnu, where the system has one):
#   runtime  LIB/libvornix.so.1*             the library under its soname
#   dev      LIB/libvornix.so                the link a program is linked through
#            include/vornix.h                the interface
#            LIB/pkgconfig/vornix.pc         for pkg-config
#            LIB/cmake/Vornix/               for find_package(Vornix): Vornix::vornix
#            share/vornix/vornix-interface.json  the interface's description
#            share/lua/5.1/vornix.lua        the LuaJIT module
#            share/vornix/pascal/vornix.pas  the Free Pascal unit (source)
#            share/vornix/gambas/vornix.gbs  the Gambas module a script includes
#            share/doc/vornix/               the README and docs/
#   python   lib/python3/dist-packages/vornix/  the Python binding (under
#            /usr/local lib/python3.X/dist-packages/, where python3 looks)
#   csharp   share/vornix/csharp/            the C# binding: Vornix.cs, and Vornix.Net.dll
#                                            with its Mono dllmap Vornix.Net.dll.config
#   demo     bin/bspmapdemo                  runs the demo from share/vornix
#            libexec/vornix/bspmapdemo       the demo program itself
#            share/vornix/Media/             the media the build prepares
#            share/vornix/examples/          the examples' sources
#            share/man/man1/bspmapdemo.1.gz  its manual page
# Each component is one Debian package (cmake/Package.cmake, cmake/deb/).

# The system's multiarch library folder for every prefix, not only /usr:
# Debian's loader, pkg-config and CMake all look in /usr/local/lib/<multiarch>
# too. Chosen once per build tree: a -DCMAKE_INSTALL_LIBDIR given at the
# first configure wins.
if(CMAKE_LIBRARY_ARCHITECTURE AND NOT VX_LIBDIR_CHOSEN)
  if(NOT DEFINED CMAKE_INSTALL_LIBDIR OR CMAKE_INSTALL_LIBDIR STREQUAL "lib")
    set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)" FORCE)
  endif()
  set(VX_LIBDIR_CHOSEN ON CACHE INTERNAL "")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vornix)
set(VX_INSTALL_DEMODIR ${CMAKE_INSTALL_LIBEXECDIR}/vornix)
set(VX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vornix)

# The same name for a project that adds this tree with add_subdirectory.
add_library(Vornix::vornix ALIAS vornix)

install(TARGETS vornix EXPORT VornixTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/engine/vornix.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)

# CMake package.
install(EXPORT VornixTargets NAMESPACE Vornix:: DESTINATION ${VX_INSTALL_CMAKEDIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/install/VornixConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/VornixConfig.cmake
  INSTALL_DESTINATION ${VX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/VornixConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/VornixConfig.cmake ${CMAKE_BINARY_DIR}/install/VornixConfigVersion.cmake
  DESTINATION ${VX_INSTALL_CMAKEDIR} COMPONENT dev)

# pkg-config file, written when installing: its paths name the prefix given
# to `cmake --install`, which may differ from the one configured.
install(CODE "
  set(VX_PC_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/install/vornix.pc.in\")
  set(VX_PC_OUTPUT_DIR \"${CMAKE_BINARY_DIR}/install/pkgconfig\")
  set(VX_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(VX_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(VX_PC_VERSION \"${PROJECT_VERSION}\")
  set(VX_PC_SYSTEM_LIBDIRS \"${CMAKE_C_IMPLICIT_LINK_DIRECTORIES}\")" COMPONENT dev)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install/WritePkgConfig.cmake COMPONENT dev)

# The demo reads Media/ from its working directory: the launcher in bin/
# starts it in share/vornix, where the media lie. Its run path finds the
# library in the prefix; in one whose library folder the compiler and the
# loader search anyway (/usr) it has none.
if(TARGET bspmapdemo)
  file(RELATIVE_PATH _vx_demo_to_lib /${VX_INSTALL_DEMODIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(bspmapdemo PROPERTIES INSTALL_RPATH "$ORIGIN/${_vx_demo_to_lib}")
  install(TARGETS bspmapdemo RUNTIME DESTINATION ${VX_INSTALL_DEMODIR} COMPONENT demo)
  install(CODE "
    set(_vx_system_libdirs \"${CMAKE_C_IMPLICIT_LINK_DIRECTORIES}\")
    get_filename_component(_vx_libdir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\" ABSOLUTE)
    list(FIND _vx_system_libdirs \"\${_vx_libdir}\" _vx_system)
    if(_vx_system GREATER -1)
      file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VX_INSTALL_DEMODIR}/bspmapdemo\")
    endif()" COMPONENT demo)
  file(RELATIVE_PATH VX_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${VX_INSTALL_DATADIR})
  file(RELATIVE_PATH VX_BIN_TO_DEMO /${CMAKE_INSTALL_BINDIR} /${VX_INSTALL_DEMODIR})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/install/bspmapdemo.sh.in ${CMAKE_BINARY_DIR}/install/bspmapdemo @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/bspmapdemo DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT demo)
  # Its manual page, compressed as Debian's tools do it (gzip -9n: no name, no time).
  set(VX_DEMO_MANPAGE ${CMAKE_BINARY_DIR}/install/bspmapdemo.1.gz)
  add_custom_command(OUTPUT ${VX_DEMO_MANPAGE}
    COMMAND sh -c "gzip -9nc '${CMAKE_SOURCE_DIR}/demo/bspmapdemo.1' > '${VX_DEMO_MANPAGE}'"
    DEPENDS ${CMAKE_SOURCE_DIR}/demo/bspmapdemo.1
    VERBATIM)
  add_custom_target(bspmapdemo_manpage ALL DEPENDS ${VX_DEMO_MANPAGE})
  add_dependencies(bspmapdemo bspmapdemo_manpage)
  install(FILES ${VX_DEMO_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT demo)
endif()
install(DIRECTORY ${VX_MEDIA_DIR}/ DESTINATION ${VX_INSTALL_DATADIR}/Media COMPONENT demo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vornix COMPONENT dev)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vornix COMPONENT dev)

# The interface's description and the bindings written from it.
install(FILES ${VX_INTERFACE_JSON} DESTINATION ${VX_INSTALL_DATADIR} COMPONENT dev)
# The Python package goes where the system's python3 looks under the prefix
# given to `cmake --install`: the first of its site folders there (Debian's
# lib/python3/dist-packages under /usr, lib/python3.X/dist-packages under
# /usr/local); under any other prefix lib/python3/dist-packages, which the
# user names in PYTHONPATH.
execute_process(COMMAND ${VX_PYTHON} -c "import site; print(';'.join(site.getsitepackages()))"
  OUTPUT_VARIABLE VX_PYTHON_SITE_DIRS OUTPUT_STRIP_TRAILING_WHITESPACE)
install(CODE "
  set(_vx_python_dir \"\${CMAKE_INSTALL_PREFIX}/lib/python3/dist-packages\")
  get_filename_component(_vx_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
  foreach(_vx_site IN ITEMS ${VX_PYTHON_SITE_DIRS})
    string(FIND \"\${_vx_site}\" \"\${_vx_prefix}/lib/\" _vx_at)
    if(_vx_at EQUAL 0)
      set(_vx_python_dir \"\${_vx_site}\")
      break()
    endif()
  endforeach()
  file(INSTALL \"${VX_PYTHON_PACKAGE}\" DESTINATION \"\${_vx_python_dir}\" PATTERN __pycache__ EXCLUDE)" COMPONENT python)
install(FILES ${VX_LUA_MODULE} DESTINATION ${CMAKE_INSTALL_DATADIR}/lua/5.1 COMPONENT dev)
install(FILES ${VX_PASCAL_UNIT} DESTINATION ${VX_INSTALL_DATADIR}/pascal COMPONENT dev)
install(FILES ${VX_GAMBAS_DIR}/vornix.gbs DESTINATION ${VX_INSTALL_DATADIR}/gambas COMPONENT dev)

# The C# binding; its installed dllmap names the installed library by its
# path from the assembly's folder.
set(VX_INSTALL_CSHARPDIR ${VX_INSTALL_DATADIR}/csharp)
file(RELATIVE_PATH VX_CSHARP_LIBRARY /${VX_INSTALL_CSHARPDIR} /${CMAKE_INSTALL_LIBDIR}/libvornix.so.1)
configure_file(${CMAKE_SOURCE_DIR}/bindings/csharp/Vornix.Net.dll.config.in ${CMAKE_BINARY_DIR}/install/Vornix.Net.dll.config @ONLY)
install(FILES ${VX_CSHARP_DIR}/Vornix.cs ${CMAKE_BINARY_DIR}/install/Vornix.Net.dll.config
  DESTINATION ${VX_INSTALL_CSHARPDIR} COMPONENT csharp)
if(VX_MCS)
  install(FILES ${VX_CSHARP_DIR}/Vornix.Net.dll DESTINATION ${VX_INSTALL_CSHARPDIR} COMPONENT csharp)
endif()
