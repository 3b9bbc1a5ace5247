// Windows: OpenAL Soft's own log lines are turned off through its variable;
// no other library the engine loads prints.
#include "vxsound.h"

#include <cstdlib>

namespace vxsound {

void quietSystemMessages() {
    // Read by OpenAL Soft when it starts; one the user set stays.
    if (!std::getenv("ALSOFT_LOGLEVEL")) _putenv_s("ALSOFT_LOGLEVEL", "0");
}

}  // namespace vxsound
