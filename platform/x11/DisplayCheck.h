#pragma once

#include <string>

// Whether an X server answers at $DISPLAY, asked before any toolkit object exists (Qt
// aborts the process when it cannot connect). `name` receives the display's name.
bool X11DisplayReachable(std::string& name);
