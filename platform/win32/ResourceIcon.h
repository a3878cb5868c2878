#pragma once

#include <windows.h>

#include "system/Resources.h"

// An icon or cursor made from one of the program's 32-bit BGRA bitmaps (the resources are
// compiled into the program, not into its Win32 resource section). Null when there is no
// usable bitmap. The caller destroys it with DestroyIcon.
HICON IconFromBitmapResource(const sys::BitmapResource* bitmap, bool cursor);
