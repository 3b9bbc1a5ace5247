# Libraries from Debian's packages (scripts/install-deps installs them); the
# Windows build has its own (cmake/DependenciesWindows.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/DependenciesWindows.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/Irrlicht.cmake)

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_package(Freetype REQUIRED)

# Where Debian's libirrlicht-doc puts Irrlicht's media (most of it gzipped).
set(VX_IRRLICHT_MEDIA_DIR /usr/share/doc/libirrlicht-dev/media CACHE PATH "Irrlicht's media folder")

# Debian's Python 3 runs the generators in tools/ (the interface description,
# the bindings, the reference); the one in /usr/bin before any other on PATH.
find_program(VX_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
