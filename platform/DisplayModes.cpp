/*
 * Holds one process-wide display-mode provider, not owned and null until set.
 */
#include "platform/DisplayModes.h"

namespace platform {
namespace {
DisplayModes* current = nullptr;
}
DisplayModes* GetDisplayModes() { return current; }
void SetDisplayModes(DisplayModes* modes) { current = modes; }
}  // namespace platform
