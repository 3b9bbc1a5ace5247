# The demo's end-to-end test runs the built program and drives it through the X server.
if(TARGET bspmapdemo)
  find_library(XTST_LIBRARY Xtst REQUIRED)
  target_link_libraries(test_demo PRIVATE ${XTST_LIBRARY} X11::X11)
  target_compile_definitions(test_demo PRIVATE
    VX_DEMO_PATH="$<TARGET_FILE:bspmapdemo>" VX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(test_demo bspmapdemo)
  set_tests_properties(test_demo PROPERTIES RUN_SERIAL TRUE)
  # Under AddressSanitizer the demo is checked for leaks at exit. Mesa unloads
  # its GL driver when the window's display closes, and the driver's lasting
  # allocations would then be reported from an unknown module; preloading the
  # driver (after the sanitizer runtime, which must come first) keeps it named
  # so tests/sanitizer/lsan.supp can suppress it.
  if(VX_SANITIZE STREQUAL "address" AND VX_MESA_DRIVER)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE _asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    target_compile_definitions(test_demo PRIVATE VX_DEMO_PRELOAD="${_asan_runtime}:${VX_MESA_DRIVER}")
  endif()
endif()
