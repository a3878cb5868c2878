#pragma once

// <windows.h> without the macros that would rename the settings interface's methods
// (GetProfileInt becomes GetProfileIntA) or std::min and std::max.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString
