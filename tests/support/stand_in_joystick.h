/* Stand-in game controllers for the joystick tests. On Linux the device
 * opens /dev/input/js0, js1, ... as it starts and reads the kernel's
 * joystick events from them; the test programs have no such devices (and
 * no uinput to make them), so stand_in_joystick_posix.c takes the device's
 * open() of those names and its joystick ioctl()s: each opened name is one
 * end of a socket pair whose other end the test writes js_event records into, as the
 * kernel's driver would. Windows has no such way in:
 * stand_in_joystick_win32.c makes none. */
#ifndef VX_STAND_IN_JOYSTICK_H
#define VX_STAND_IN_JOYSTICK_H

#ifdef __cplusplus
extern "C" {
#endif

/* Controllers for the device to find at its next start, /dev/input/js0 on:
 * count of them, each with axes[i] axes and buttons[i] buttons. 1 when they
 * are made, 0 where the platform cannot make them. */
int vxtest_stand_in_joysticks(int count, const unsigned char* axes, const unsigned char* buttons);
/* An event as the driver sends it to the device that opened the
 * controller: an axis moved to value (-32767 to 32767), a button pressed or
 * released. */
void vxtest_stand_in_axis(int joystick, int axis, int value);
void vxtest_stand_in_button(int joystick, int button, int down);

#ifdef __cplusplus
}
#endif

#endif
