# The joystick test's stand-in devices take the program's open() and ioctl()
# of /dev/input/jsN (tests/support/stand_in_joystick.h): in that program only.
target_sources(test_joystick PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/stand_in_joystick_posix.c)
target_link_libraries(test_joystick PRIVATE ${CMAKE_DL_LIBS})
