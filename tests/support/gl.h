// OpenGL for the test support, which reads pixels back. On Windows <GL/gl.h>
// brings <windows.h>, whose "near" is a macro that would eat vxtest::near.
#pragma once

#include <GL/gl.h>
#undef near
