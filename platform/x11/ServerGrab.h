#pragma once

namespace x11host {

// Holds the X server for this client alone, so no other client can destroy a window
// between our check that it exists and our use of it.
class ServerGrab final {
public:
    ServerGrab();
    ~ServerGrab();
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;
};

}  // namespace x11host
