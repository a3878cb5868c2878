#pragma once

#include <windows.h>

// Device-dependent bitmaps made from the program's bitmap resources (compiled into the
// program, not into its Win32 resource section). Null when the id has no usable bitmap.
// The caller deletes it with DeleteObject.
HBITMAP LoadDibBitmap(int id);
