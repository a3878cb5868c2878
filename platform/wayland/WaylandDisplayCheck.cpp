/*
 * Tests whether something accepts connections on the socket WAYLAND_DISPLAY names, by connecting
 * and closing at once. The caller gets the variable's value in `name` even when the result is
 * false.
 */
#include "platform/wayland/WaylandDisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

bool WaylandDisplayReachable(std::string& name) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    name = display ? display : "";
    if (name.empty()) return false;
    // A relative name lives in the runtime directory, as libwayland looks for it.
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return false;
        // "wayland-0" with a runtime directory of "/run/user/1000" gives
        // "/run/user/1000/wayland-0".
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    // A path exactly as long as the array is refused too, since the copy includes the terminating
    // zero.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool reached = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reached;
}
