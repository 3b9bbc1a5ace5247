# The demo's end-to-end test runs the built program and drives it through the X server.
if(TARGET bspmapdemo)
  find_library(XTST_LIBRARY Xtst REQUIRED)
  target_link_libraries(test_demo PRIVATE ${XTST_LIBRARY} X11::X11)
  target_compile_definitions(test_demo PRIVATE
    VX_DEMO_PATH="$<TARGET_FILE:bspmapdemo>" VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(test_demo bspmapdemo)
  set_tests_properties(test_demo PROPERTIES RUN_SERIAL TRUE)
  # Under AddressSanitizer the demo is checked for leaks at exit (see
  # VX_SANITIZER_PRELOAD in tests/CMakeLists.txt).
  if(VX_SANITIZER_PRELOAD)
    target_compile_definitions(test_demo PRIVATE VX_DEMO_PRELOAD="${VX_SANITIZER_PRELOAD}")
  endif()
endif()
