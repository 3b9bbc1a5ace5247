# The Debian packages (`make package`, or tools/debs.py with the build
# folder): one per install component of cmake/Install.cmake, staged with
# `cmake --install --component` under /usr, their fields, descriptions and
# maintainer in cmake/deb/control, with cmake/deb/copyright and
# cmake/deb/changelog in each. tools/debs.py reads what it needs of the
# build from <build>/install/debs.json.
set(VX_DEB_COMPONENTS runtime dev python csharp demo)

# An install rule of another component would be in no package: a new one
# needs its stanza in cmake/deb/control and its name here.
get_cmake_property(_vx_components COMPONENTS)
foreach(component IN LISTS _vx_components)
  if(NOT component IN_LIST VX_DEB_COMPONENTS)
    message(FATAL_ERROR "the install component '${component}' is in no Debian package: "
                        "add it to VX_DEB_COMPONENTS in cmake/Package.cmake and give it a stanza in cmake/deb/control")
  endif()
endforeach()

list(TRANSFORM VX_DEB_COMPONENTS PREPEND "\"" OUTPUT_VARIABLE _vx_json_components)
list(TRANSFORM _vx_json_components APPEND "\"")
list(JOIN _vx_json_components ", " _vx_json_components)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/install/debs.json CONTENT "{
  \"version\": \"${PROJECT_VERSION}\",
  \"soversion\": \"${PROJECT_VERSION_MAJOR}\",
  \"libdir\": \"${CMAKE_INSTALL_LIBDIR}\",
  \"components\": [${_vx_json_components}],
  \"source\": \"${CMAKE_SOURCE_DIR}\",
  \"build\": \"${CMAKE_BINARY_DIR}\"
}
")
