# The sound tests write their tone fixtures with libsndfile.
target_link_libraries(vx_test_support PUBLIC PkgConfig::SNDFILE)

# A sound engine started in a process of its own, with the environment a test
# gives it: what OpenAL Soft reads at its first use is not yet fixed there.
add_executable(start_sound ${CMAKE_CURRENT_SOURCE_DIR}/support/start_sound.c)
target_link_libraries(start_sound PRIVATE vornix)
add_dependencies(test_sound start_sound)
target_compile_definitions(test_sound PRIVATE VX_START_SOUND="$<TARGET_FILE:start_sound>")
