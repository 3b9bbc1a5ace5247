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
