#pragma once

// The GL tests' surface: an EGL pbuffer on Linux, a hidden WGL window on Windows. Both
// create and bind in one call and read back the buffer drawn into.
#ifdef _WIN32
#include "platform/win32/HiddenWglSurface.h"
using OffscreenSurface = HiddenWglSurface;
#else
#include "platform/egl/EglSurface.h"
using OffscreenSurface = EglSurface;
#endif
