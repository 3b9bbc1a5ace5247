// What the test support needs of the operating system, one file per
// platform (system_posix.cpp, system_win32.cpp).
#pragma once

#include <string>

namespace vxtest {

// A new folder of this process's own for the files the tests write.
std::string makeTempFolder();

}  // namespace vxtest
