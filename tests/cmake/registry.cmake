# test_registry makes the table's growth fail with the allocation trap of
# support/counting_new.cpp (which pairs malloc with free, see exceptions.cmake).
set(_registry_env ${VX_TEST_ENV})
list(TRANSFORM _registry_env REPLACE "^ASAN_OPTIONS=detect_leaks=1:" "ASAN_OPTIONS=detect_leaks=1:alloc_dealloc_mismatch=0:")
set_tests_properties(test_registry PROPERTIES ENVIRONMENT "${_registry_env}")
target_sources(test_registry PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_new.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_new.cpp)
