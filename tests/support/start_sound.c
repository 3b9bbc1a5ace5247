/* start_sound: starts the sound engine in a process of its own, as a game
 * does at its start, and once more, and prints what the two
 * StartSoundEngine calls gave and what GetErrorText says: "started 1 1" or
 * "started 0 0", then "error: TEXT". What
 * the library and the audio system print on standard error is left there
 * for the test to read. */
#include "vornix.h"

#include <stdio.h>

int main(void) {
    int first = StartSoundEngine();
    int second = StartSoundEngine();
    printf("started %d %d\nerror: %s\n", first, second, GetErrorText());
    StopSoundEngine();
    return 0;
}
