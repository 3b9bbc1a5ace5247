/* Stand-in Linux joystick devices (stand_in_joystick.h): this program's
 * open() of /dev/input/jsN, for N below the stand-ins' count, gives the
 * one end of a fresh socket pair, and ioctl() on it answers the joystick
 * driver's questions (axes, buttons, name); every other call goes on to the
 * C library. Linked into the joystick test only. */
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include "stand_in_joystick.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

enum { kMost = 8 };

struct StandIn {
    unsigned char axes, buttons;
    int readFd;   /* what the device holds, -1 before it opened it */
    int writeFd;  /* where the test's events go */
};

static struct StandIn standIns[kMost];
static int standInCount = 0;

int vxtest_stand_in_joysticks(int count, const unsigned char* axes, const unsigned char* buttons) {
    if (count < 0 || count > kMost) return 0;
    standInCount = count;
    for (int i = 0; i < count; ++i) {
        standIns[i].axes = axes[i];
        standIns[i].buttons = buttons[i];
        standIns[i].readFd = -1;
    }
    return 1;
}

static void sendEvent(int joystick, unsigned char type, int number, int value) {
    if (joystick < 0 || joystick >= standInCount || standIns[joystick].writeFd <= 0) return;
    struct js_event e;
    e.time = 0;
    e.value = (short)value;
    e.type = type;
    e.number = (unsigned char)number;
    /* A device that has gone (closed its end) hears nothing. */
    if (send(standIns[joystick].writeFd, &e, sizeof e, MSG_NOSIGNAL) != (ssize_t)sizeof e && errno != EPIPE)
        perror("stand-in joystick");
}

void vxtest_stand_in_axis(int joystick, int axis, int value) { sendEvent(joystick, JS_EVENT_AXIS, axis, value); }
void vxtest_stand_in_button(int joystick, int button, int down) {
    sendEvent(joystick, JS_EVENT_BUTTON, button, down ? 1 : 0);
}

/* The stand-in a name stands for, or -1. */
static int standInNamed(const char* path) {
    int n = -1;
    char rest;
    if (!path || sscanf(path, "/dev/input/js%d%c", &n, &rest) != 1) return -1;
    return n >= 0 && n < standInCount ? n : -1;
}

static int standInHolding(int fd) {
    for (int i = 0; i < standInCount; ++i)
        if (fd >= 0 && standIns[i].readFd == fd) return i;
    return -1;
}

static int openStandIn(int n) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return -1;
    if (standIns[n].writeFd > 0) close(standIns[n].writeFd);
    standIns[n].readFd = ends[0];
    standIns[n].writeFd = ends[1];
    return ends[0];
}

typedef int (*OpenFunction)(const char*, int, ...);

static int openOrStandIn(const char* real, const char* path, int flags, mode_t mode) {
    const int n = standInNamed(path);
    if (n >= 0) return openStandIn(n);
    static OpenFunction next[2];
    const int which = strcmp(real, "open") == 0 ? 0 : 1;
    if (!next[which]) next[which] = (OpenFunction)dlsym(RTLD_NEXT, real);
    if (!next[which]) {
        errno = ENOSYS;
        return -1;
    }
    return next[which](path, flags, mode);
}

/* open and open64 alike: the mode is there only when a file may be made. */
#define STAND_IN_OPEN(name)                                  \
    int name(const char* path, int flags, ...) {             \
        mode_t mode = 0;                                     \
        if (flags & (O_CREAT | O_TMPFILE)) {                 \
            va_list args;                                    \
            va_start(args, flags);                           \
            mode = va_arg(args, mode_t);                     \
            va_end(args);                                    \
        }                                                    \
        return openOrStandIn(#name, path, flags, mode);      \
    }
STAND_IN_OPEN(open)
STAND_IN_OPEN(open64)

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    const int n = standInHolding(fd);
    if (n >= 0) {
        if (request == JSIOCGAXES) {
            *(unsigned char*)arg = standIns[n].axes;
            return 0;
        }
        if (request == JSIOCGBUTTONS) {
            *(unsigned char*)arg = standIns[n].buttons;
            return 0;
        }
        if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0))) {
            const size_t room = _IOC_SIZE(request);
            char name[32];
            snprintf(name, sizeof name, "Stand-in pad %d", n);
            if (room) {
                strncpy((char*)arg, name, room);
                ((char*)arg)[room - 1] = '\0';
            }
            return (int)strlen(name);
        }
    }
    static int (*next)(int, unsigned long, ...);
    if (!next) next = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, request, arg);
}
