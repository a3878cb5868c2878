#include "platform/qt/QtProfileStore.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Why a path that exists cannot be read as a settings file, before anything opens it:
// opening a FIFO waits for a writer, and a device may never end.
std::string NotAFile(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    return {};
}

// Reads the whole file; nullopt with `cause` set when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path, std::string& cause) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !(cause = NotAFile(st)).empty()) return std::nullopt;
    // Non-blocking, and checked again once open: the name may have changed meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        cause = std::strerror(errno);
        return std::nullopt;
    }
    if (::fstat(fd, &st) != 0 || !(cause = NotAFile(st)).empty()) {
        if (cause.empty()) cause = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            cause = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a save must replace: a symlinked settings file is written through to its
// target, which keeps the link.
std::string SaveTarget(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isSymLink()) return QFile::encodeName(info.absoluteFilePath()).toStdString();
    const QString canonical = info.canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? info.symLinkTarget() : canonical).toStdString();
}

// Temporary files of saves that never finished: "<name>.XXXXXX" beside the file.
void RemoveLeftovers(const std::string& directory, const std::string& name) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view file(entry->d_name);
        if (file.size() != name.size() + 7 || file.substr(0, name.size()) != name ||
            file[name.size()] != '.')
            continue;
        const std::string_view suffix = file.substr(name.size() + 1);
        bool random = true;
        for (char c : suffix) random = random && std::isalnum(static_cast<unsigned char>(c));
        if (random) ::unlink((directory + "/" + std::string(file)).c_str());
    }
    ::closedir(dir);
}

}  // namespace

// The file QSettings(NativeFormat, UserScope, company, application) would use.
QtProfileStore::QtProfileStore(const QString& company, const QString& application)
    : QtProfileStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QLatin1Char('/') + company + QLatin1Char('/') + application +
                     QStringLiteral(".conf")) {}

QtProfileStore::QtProfileStore(const QString& fileName) : fileName_(fileName) { Load(); }

void QtProfileStore::Load() {
    const std::string path = QFile::encodeName(fileName_).toStdString();
    if (!QFileInfo::exists(fileName_)) return;
    std::string cause;
    const std::optional<std::string> bytes = ReadAll(path, cause);
    if (!bytes) {
        damaged_ = true;
        unreadable_ = cause;
        std::fprintf(stderr,
                     "quorvane: the settings file %s is unreadable (%s); using the defaults.\n",
                     path.c_str(), cause.c_str());
        return;
    }
    document_ = IniDocument::Parse(*bytes);
    if (const int bad = document_.DamagedLines(); bad > 0) {
        damaged_ = true;
        std::fprintf(stderr,
                     "quorvane: the settings file %s has %d damaged line%s; they are kept but "
                     "not read.\n",
                     path.c_str(), bad, bad == 1 ? "" : "s");
    }
}

std::optional<std::string> QtProfileStore::Lookup(const std::string& section,
                                                  const std::string& name) const {
    if (auto it = pending_.find({section, name}); it != pending_.end()) return it->second;
    return document_.Get(section, name);
}

uint32_t QtProfileStore::GetProfileInt(const std::string& section, const std::string& name,
                                       int32_t defaultValue) {
    const auto text = Lookup(section, name);
    if (!text) return static_cast<uint32_t>(defaultValue);
    bool ok = false;
    const qlonglong value = QString::fromStdString(*text).trimmed().toLongLong(&ok, 10);
    // A double word holds 32 bits, whether they were written signed or unsigned.
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<uint32_t>::max())
        return static_cast<uint32_t>(defaultValue);
    return static_cast<uint32_t>(value);
}

std::string QtProfileStore::GetProfileString(const std::string& section, const std::string& name,
                                             const std::string& defaultValue) {
    const auto text = Lookup(section, name);
    return text ? *text : defaultValue;
}

bool QtProfileStore::WriteProfileInt(const std::string& section, const std::string& name,
                                     int32_t value) {
    pending_[{section, name}] = std::to_string(value);
    return true;
}

bool QtProfileStore::WriteProfileString(const std::string& section, const std::string& name,
                                        const std::string& value) {
    pending_[{section, name}] = value;
    return true;
}

void QtProfileStore::SetLockWait(std::chrono::milliseconds limit, std::function<bool()> meanwhile) {
    lockWait_ = limit;
    whileLocked_ = std::move(meanwhile);
}

bool QtProfileStore::Fail(const std::string& reason) {
    lastError_ = reason;
    std::fprintf(stderr, "quorvane: the settings were not saved (%s); the file %s is unchanged.\n",
                 lastError_.c_str(), QFile::encodeName(fileName_).constData());
    return false;
}

bool QtProfileStore::Fail(const std::string& what, int error) {
    return Fail(what + ": " + std::strerror(error));
}

bool QtProfileStore::Lock(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        // A file system without locks: saving unlocked beats never saving.
        if (errno != EWOULDBLOCK) return true;
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (whileLocked_ && !whileLocked_()) break;
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

bool QtProfileStore::Commit() {
    lastError_.clear();
    if (pending_.empty()) return true;
    // Replacing a file we could not read would throw away whatever the user keeps in it.
    if (!unreadable_.empty())
        return Fail("cannot read " + QFile::encodeName(fileName_).toStdString() + ": " +
                    unreadable_);

    const std::string target = SaveTarget(fileName_);
    const size_t slash = target.rfind('/');
    const std::string directory = slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = target.substr(slash + 1);
    if (!QDir().mkpath(QFile::decodeName(directory.c_str())))
        return Fail("cannot create " + directory, errno ? errno : EACCES);

    // Saves of several processes take turns, each merging into what the last one wrote.
    // One that holds the lock for long (stopped, or hung on a network file system) makes
    // this save give up rather than hang the dialog.
    const std::string lockName = directory + "/." + name + ".lock";
    const int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    struct LockGuard {
        int fd;
        ~LockGuard() {
            if (fd >= 0) ::close(fd);
        }
    } guard{lock};
    if (lock >= 0 && !Lock(lock))
        return Fail("they are in use by another program; try again in a moment");
    if (lock >= 0) RemoveLeftovers(directory, name);

    IniDocument merged = document_;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        std::string cause;
        const std::optional<std::string> current = ReadAll(target, cause);
        if (!current) return Fail("cannot read " + target + ": " + cause);
        merged = IniDocument::Parse(*current);
    }
    for (const auto& [key, value] : pending_) merged.Set(key.first, key.second, value);
    const std::string bytes = merged.Serialize();

    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return Fail("cannot write in " + directory, errno);
    auto abandon = [&](const std::string& what) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(what, error);
    };
    if (exists) {
        // The new file keeps the old one's permissions and, where allowed, its owner.
        if (::fchmod(fd, old.st_mode & 07777) != 0) return abandon("cannot set permissions");
        // Only root may give a file away; anyone else's file is theirs already.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    if (!WriteAll(fd, bytes)) return abandon("cannot write " + temporary);
    if (::fsync(fd) != 0) return abandon("cannot write " + temporary);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail("cannot write " + temporary, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail("cannot replace " + target, error);
    }
    SyncPath(directory, O_RDONLY | O_DIRECTORY);

    document_ = std::move(merged);
    pending_.clear();
    damaged_ = document_.DamagedLines() > 0;
    return true;
}
