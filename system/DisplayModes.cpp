/*
 * Holds one replaceable pointer, null at first, so callers must check.
 */
#include "system/DisplayModes.h"

namespace sys {
namespace {
DisplayModes* current = nullptr;
}
DisplayModes* GetDisplayModes() { return current; }
void SetDisplayModes(DisplayModes* modes) { current = modes; }
}  // namespace sys
