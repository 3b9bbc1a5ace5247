# The Debian package (`make package`, or cpack -G DEB in the build folder):
# what `cmake --install` puts under a prefix, under /usr, with its
# dependencies read from the programs' and the library's needs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vornix Engine developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D game engine with a flat C interface")
set(CPACK_PACKAGE_DESCRIPTION
  "Vornix Engine is a 3D game engine in one shared library whose every function takes and returns plain numbers, text and handles, for programs in any language that can call C functions. The package holds the library, its header, pkg-config and CMake files, the bspmapdemo walkthrough with its media, and the documentation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Install with DESTDIR, so that install-time code (the pkg-config file) sees /usr as the prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build[^/]*/")
include(CPack)
