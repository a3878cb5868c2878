/*
 * Claims a per-display lock file so that a second saver can tell that one is running. Take builds
 * the path from Directory and ServerOf, opens the file, checks that it is a regular one and tries
 * flock without waiting. The claim lasts as long as fd_ stays open, and the file itself is left in
 * place.
 */
#include "platform/x11/SingleSaverLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ":0.1" and ":0" are one server; anything else that could leave the directory or
// confuse a reader becomes "_".
std::string ServerOf(const std::string& displayName) {
    std::string server = displayName.empty() ? std::string("default") : displayName;
    const size_t colon = server.rfind(':');
    // The search starts at the colon so that dots in a host name stay: "my.host:1.0" becomes
    // "my.host:1".
    const size_t dot = server.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) server.resize(dot);
    for (char& c : server)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == ':' || c == '.' || c == '-' || c == '_'))
            c = '_';
    return server;
}

std::string Directory() {
    // The first absolute path wins; unset, empty or relative values are passed over. An empty
    // result makes Take report Unavailable.
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
        const char* value = std::getenv(name);
        if (value && value[0] == '/') return value;
    }
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/.config" : std::string();
}

}  // namespace

SingleSaverLock::~SingleSaverLock() {
    if (fd_ >= 0) ::close(fd_);
}

SingleSaverLock::Result SingleSaverLock::Take(const std::string& displayName) {
    // An object holds one claim; a further call answers Taken whatever name it is given.
    if (fd_ >= 0) return Result::Taken;
    const std::string directory = Directory();
    if (directory.empty()) {
        std::fprintf(stderr,
                     "quorvane: no runtime or home directory to keep the one-saver lock "
                     "in; not checking for another saver\n");
        return Result::Unavailable;
    }
    const std::string path = directory + "/quorvane-saver-" + ServerOf(displayName) + ".lock";
    // Non-blocking: a FIFO put in its place must not hang the saver.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = fd < 0 ? errno : EINVAL;
        std::fprintf(stderr,
                     "quorvane: cannot use %s as the one-saver lock (%s); not checking "
                     "for another saver\n",
                     path.c_str(), fd < 0 ? std::strerror(error) : "not a regular file");
        if (fd >= 0) ::close(fd);
        return Result::Unavailable;
    }
    // flock belongs to the open file, which an inherited descriptor would share. O_CLOEXEC above
    // therefore keeps a program started by the saver from holding the lock after the saver ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::HeldElsewhere;
        std::fprintf(stderr, "quorvane: cannot lock %s (%s); not checking for another saver\n",
                     path.c_str(), std::strerror(error));
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Taken;
}
