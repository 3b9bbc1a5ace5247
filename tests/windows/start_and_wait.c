/* start_and_wait: starts the sound engine as a game does at its start,
 * prints "started N" on standard output, and runs on until its standard
 * input ends, so that the test reads what it said while it still runs. */
#include "vornix.h"

#include <stdio.h>

int main(void) {
    int started = StartSoundEngine();
    printf("started %d\n", started);
    fflush(stdout);
    while (getchar() != EOF) {
    }
    StopSoundEngine();
    return 0;
}
