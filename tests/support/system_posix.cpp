#include "system.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

namespace vxtest {

namespace {
// Mesa unloads its GL driver when a device's display closes. Allocations the
// driver keeps for the process then show up in leak reports as coming from an
// unknown module, which no suppression can name. Keeping the driver loaded
// lets the reports name it (and tests/sanitizer/lsan.supp suppress it).
#ifdef VX_MESA_DRIVER
const bool mesaDriverPinned = dlopen(VX_MESA_DRIVER, RTLD_LAZY | RTLD_NODELETE) != nullptr;
#endif
}  // namespace

std::string makeTempFolder() {
    char pattern[] = "/tmp/vornix-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
}


}  // namespace vxtest
