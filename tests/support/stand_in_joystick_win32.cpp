// Windows' joystick interface has no way in for a test: no stand-ins
// (stand_in_joystick.h).
#include "stand_in_joystick.h"

int vxtest_stand_in_joysticks(int, const unsigned char*, const unsigned char*) { return 0; }
void vxtest_stand_in_axis(int, int, int) {}
void vxtest_stand_in_button(int, int, int) {}
