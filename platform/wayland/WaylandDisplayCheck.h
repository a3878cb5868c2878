#pragma once

#include <string>

// Whether WAYLAND_DISPLAY names a compositor that accepts connections, asked before any
// toolkit object exists. `name` receives the display's name (empty when unset).
bool WaylandDisplayReachable(std::string& name);
