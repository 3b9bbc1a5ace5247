/* Windows' joystick interface has no way in for a test: no stand-ins
 * (stand_in_joystick.h). */
#include "stand_in_joystick.h"

int vxtest_stand_in_joysticks(int count, const unsigned char* axes, const unsigned char* buttons) {
    (void)count;
    (void)axes;
    (void)buttons;
    return 0;
}
void vxtest_stand_in_axis(int joystick, int axis, int value) {
    (void)joystick;
    (void)axis;
    (void)value;
}
void vxtest_stand_in_button(int joystick, int button, int down) {
    (void)joystick;
    (void)button;
    (void)down;
}
