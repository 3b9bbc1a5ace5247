# test_exceptions replaces operator new with one that can be made to fail; its
# operators pair malloc with free, which AddressSanitizer cannot tell from a
# mismatch when a library's new and delete bind to different definitions.
set(_exceptions_env ${VX_TEST_ENV})
list(TRANSFORM _exceptions_env REPLACE "^ASAN_OPTIONS=" "ASAN_OPTIONS=alloc_dealloc_mismatch=0:")
set_tests_properties(test_exceptions PROPERTIES ENVIRONMENT "${_exceptions_env}")
