# The first-person camera is also steered by real X input through the XTest extension.
find_library(XTST_LIBRARY Xtst REQUIRED)
target_link_libraries(test_cameras PRIVATE ${XTST_LIBRARY} X11::X11)
# Real X input goes to whichever window lies under the pointer: run alone.
set_tests_properties(test_cameras PROPERTIES RUN_SERIAL TRUE)
