# The input tests drive the real X server through the XTest extension.
find_library(XTST_LIBRARY Xtst REQUIRED)
target_link_libraries(test_input PRIVATE ${XTST_LIBRARY} X11::X11)
target_link_libraries(test_core PRIVATE X11::X11)
# Real X input goes to whichever window lies under the pointer: run alone.
set_tests_properties(test_input PROPERTIES RUN_SERIAL TRUE)
