/* The public header after the Windows headers a client includes first: it
 * compiles as C and as C++, and GetLastError is the system's own. */
#include <windows.h>
#include <GL/gl.h>

#include "vornix.h"

int main(void) {
    DWORD system = GetLastError();
    const char* ours = GetErrorText();
    ClearErrorText();
    return (int)system + (ours == 0);
}
