# The sound tests write their tone fixtures with libsndfile.
target_link_libraries(vx_test_support PUBLIC PkgConfig::SNDFILE)
