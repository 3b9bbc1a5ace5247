# test_exceptions replaces operator new with one that can be made to fail
# (support/counting_new.cpp, which the allocation benchmark shares); its
# operators pair malloc with free, which AddressSanitizer cannot tell from a
# mismatch when a library's new and delete bind to different definitions.
# Irrlicht's loaders are not exception-safe inside: when one of their
# allocations is made to fail, what they had made so far is never given back
# (Irrlicht refuses the file and goes on). Those leaks are the price of the
# failure the test provokes, not a leak of a working call, so this one test
# runs without leak detection; every other test keeps it.
set(_exceptions_env ${VX_TEST_ENV})
list(TRANSFORM _exceptions_env REPLACE "^ASAN_OPTIONS=detect_leaks=1:" "ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0:")
set_tests_properties(test_exceptions PROPERTIES ENVIRONMENT "${_exceptions_env}")
target_sources(test_exceptions PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_new.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_new.cpp)
