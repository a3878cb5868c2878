#pragma once

namespace qtsession {

// The toolkit talks to a Wayland compositor: no display modes, no window ids of another
// program, no window shapes, no client-side placement.
bool OnWayland();

}  // namespace qtsession
