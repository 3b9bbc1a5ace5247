/* Irrlicht reads the time of day through gettimeofday; each bench_many side
 * defines it in the program itself, which the dynamic linker prefers to the C
 * library's, and answers a clock that moves only when the frame loop steps
 * it: 1/60 s a frame. The scene's animation and particles then depend on the
 * frame count alone, and the sides' frames can be compared pixel by pixel. */
#include <sys/time.h>

static long long frames;

void vxmany_clock_step(void) { ++frames; }

/* Visible, or the dynamic linker never sees it (the build hides symbols). */
__attribute__((visibility("default"))) int gettimeofday(struct timeval* restrict tv, void* restrict tz) {
    (void)tz;
    /* A fixed starting point, one minute past the epoch. */
    const long long us = 60000000LL + frames * 1000000LL / 60;
    tv->tv_sec = (time_t)(us / 1000000);
    tv->tv_usec = (suseconds_t)(us % 1000000);
    return 0;
}
