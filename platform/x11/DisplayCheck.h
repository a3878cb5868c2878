#pragma once

#include <string>

// Whether an X server answers at $DISPLAY, asked before any toolkit object exists (Qt
// aborts the process when it cannot connect). `name` receives the display's name. The
// connection stays open until CloseDisplayProbe: a server whose last client leaves
// resets, and a toolkit connecting during the reset can be dropped.
bool X11DisplayReachable(std::string& name);
// Call once the toolkit holds a connection of its own.
void CloseDisplayProbe();
