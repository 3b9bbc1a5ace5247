# Installing and packaging, checked as a game's developer and a distribution
# would use them (tests/install/check.sh), each on a private display of its
# own. `package` makes the Debian packages that `lintian` and
# `package_install` then look at. A sanitizer build installs a library that
# only sanitized programs can load: plain builds only.
if(NOT VX_SANITIZE AND TARGET bspmapdemo)
  foreach(check install package lintian package_install)
    add_test(NAME ${check}
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
              ${CMAKE_SOURCE_DIR}/scripts/with-display bash ${CMAKE_CURRENT_SOURCE_DIR}/install/check.sh ${check}
              ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION} $<TARGET_FILE:wmclose>
              ${CMAKE_CURRENT_BINARY_DIR}/${check}-check ${VX_PYTHON})
    set_tests_properties(${check} PROPERTIES TIMEOUT 300)
  endforeach()
  set_tests_properties(package PROPERTIES FIXTURES_SETUP debs)
  set_tests_properties(lintian package_install PROPERTIES FIXTURES_REQUIRED debs)

  # Each language's own package, installed as its users install it
  # (tests/install/lang-packages.sh); the C# one runs the walk and checks
  # its picture as the gallery does.
  vx_gallery_settings(walk-csharp _vx_walk_frames _vx_walk_tolerance)
  get_filename_component(_vx_windows_build ${CMAKE_SOURCE_DIR}/build-windows ABSOLUTE)
  foreach(kind wheel rock nuget)
    add_test(NAME package_${kind}
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
              ${CMAKE_SOURCE_DIR}/scripts/with-display bash ${CMAKE_CURRENT_SOURCE_DIR}/install/lang-packages.sh ${kind}
              ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} $<TARGET_FILE:wmclose> $<TARGET_FILE:imagediff>
              ${CMAKE_CURRENT_BINARY_DIR}/${kind}-check ${VX_PYTHON} ${_vx_windows_build} ${_vx_walk_frames} ${_vx_walk_tolerance})
    set_tests_properties(package_${kind} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
