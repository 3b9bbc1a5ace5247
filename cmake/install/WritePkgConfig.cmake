# Runs while installing, after the install code that sets VX_PC_*: writes
# vornix.pc for the prefix being installed to, and installs it.
set(VX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
foreach(dir LIBDIR INCLUDEDIR)
  get_filename_component(_full "${VX_PC_${dir}}" ABSOLUTE BASE_DIR "${CMAKE_INSTALL_PREFIX}")
  if(dir STREQUAL "LIBDIR")
    set(_libdir "${_full}")
  endif()
  set(VX_PC_FULL_${dir} "${_full}")
  string(FIND "${_full}/" "${CMAKE_INSTALL_PREFIX}/" _at)
  if(_at EQUAL 0)
    string(LENGTH "${CMAKE_INSTALL_PREFIX}" _n)
    string(SUBSTRING "${_full}" ${_n} -1 _rest)
    set(VX_PC_FULL_${dir} "\${prefix}${_rest}")
  endif()
endforeach()
# A program linked against a library outside the loader's own folders finds
# it through a run path: the plain pkg-config compile line gives a program
# that starts.
set(VX_PC_RPATH "")
list(FIND VX_PC_SYSTEM_LIBDIRS "${_libdir}" _system)
if(_system EQUAL -1)
  set(VX_PC_RPATH " -Wl,-rpath,\${libdir}")
endif()
# One file per destination, so that installs to two places at once do not meet.
string(MD5 _key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(_pc "${VX_PC_OUTPUT_DIR}/${_key}/vornix.pc")
configure_file("${VX_PC_TEMPLATE}" "${_pc}" @ONLY)
file(INSTALL DESTINATION "${VX_PC_PREFIX}/${VX_PC_LIBDIR}/pkgconfig" TYPE FILE FILES "${_pc}")
