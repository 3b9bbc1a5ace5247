# Damaged files, each loaded through the library by tools/loadfile in a
# process of its own.
target_compile_definitions(test_hostile_files PRIVATE
  VX_LOADFILE="$<TARGET_FILE:loadfile>" VX_HOSTILE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/hostile"
  VX_HOSTILE_VERDICTS="${CMAKE_CURRENT_SOURCE_DIR}/data/hostile-verdicts.txt")
# The stack each load runs with: frames under the sanitizers are several
# times larger.
if(VX_SANITIZE)
  target_compile_definitions(test_hostile_files PRIVATE VX_LOADFILE_STACK_KB=1024)
else()
  target_compile_definitions(test_hostile_files PRIVATE VX_LOADFILE_STACK_KB=256)
endif()
if(VX_SANITIZER_PRELOAD)
  target_compile_definitions(test_hostile_files PRIVATE VX_LOADFILE_PRELOAD="${VX_SANITIZER_PRELOAD}")
endif()
add_dependencies(test_hostile_files loadfile)
# One test bounds the large allocations a load makes with the allocation
# counter of support/counting_new.cpp (which pairs malloc with free, see
# exceptions.cmake).
target_sources(test_hostile_files PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_new.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/counting_new.cpp)
set(_hostile_files_env ${VX_TEST_ENV})
list(TRANSFORM _hostile_files_env REPLACE "^ASAN_OPTIONS=detect_leaks=1:" "ASAN_OPTIONS=detect_leaks=1:alloc_dealloc_mismatch=0:")
set_tests_properties(test_hostile_files PROPERTIES ENVIRONMENT "${_hostile_files_env}")
