# Damaged files, each loaded through the library by tools/loadfile in a
# process of its own.
target_compile_definitions(test_hostile_files PRIVATE
  VX_LOADFILE="$<TARGET_FILE:loadfile>" VX_HOSTILE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/hostile")
if(VX_SANITIZER_PRELOAD)
  target_compile_definitions(test_hostile_files PRIVATE VX_LOADFILE_PRELOAD="${VX_SANITIZER_PRELOAD}")
endif()
add_dependencies(test_hostile_files loadfile)
