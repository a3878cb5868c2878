#include "platform/qt/QtProfileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <limits>

namespace {

QString Key(const std::string& section, const std::string& name) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(name);
}

bool SyncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// What QSettings parses without complaint from a damaged file: binary bytes, and
// serialised variants, which it would decode from whatever bytes follow (this program
// only ever writes plain text).
bool LooksDamaged(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return bytes.contains('\0') || bytes.contains("@Variant(");
}

}  // namespace

// The file QSettings(NativeFormat, UserScope, company, application) uses; named without
// making one, since QSettings would parse the file before we could look at it.
QtProfileStore::QtProfileStore(const QString& company, const QString& application)
    : QtProfileStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QLatin1Char('/') + company + QLatin1Char('/') + application +
                     QStringLiteral(".conf")) {}

QtProfileStore::QtProfileStore(const QString& fileName) : fileName_(fileName) { Load(); }

void QtProfileStore::Load() {
    QFileInfo info(fileName_);
    if (!info.exists()) return;
    if (!info.isReadable()) {
        damaged_ = unreadable_ = true;
    } else if (!LooksDamaged(fileName_)) {
        QSettings settings(fileName_, QSettings::NativeFormat);
        const QSettings::Status status = settings.status();
        if (status == QSettings::NoError) {
            for (const QString& key : settings.allKeys()) stored_.insert(key, settings.value(key));
            return;
        }
        unreadable_ = status == QSettings::AccessError;
    }
    damaged_ = true;
    std::fprintf(stderr, "quorvane: the settings file %s is %s; using the defaults.\n",
                 QFile::encodeName(fileName_).constData(), unreadable_ ? "unreadable" : "damaged");
}

std::optional<QString> QtProfileStore::Lookup(const std::string& section,
                                              const std::string& name) const {
    const QString key = Key(section, name);
    if (auto it = pending_.constFind(key); it != pending_.constEnd()) return *it;
    auto it = stored_.constFind(key);
    if (it == stored_.constEnd()) return std::nullopt;
    // An unquoted value with commas comes back from the ini parser as a list.
    if (it->typeId() == QMetaType::QStringList) return it->toStringList().join(QLatin1Char(','));
    if (!it->canConvert<QString>()) return QString();
    return it->toString();
}

uint32_t QtProfileStore::GetProfileInt(const std::string& section, const std::string& name,
                                       int32_t defaultValue) {
    const auto text = Lookup(section, name);
    if (!text) return static_cast<uint32_t>(defaultValue);
    bool ok = false;
    const qlonglong value = text->trimmed().toLongLong(&ok, 10);
    // A double word holds 32 bits, whether they were written signed or unsigned.
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<uint32_t>::max())
        return static_cast<uint32_t>(defaultValue);
    return static_cast<uint32_t>(value);
}

std::string QtProfileStore::GetProfileString(const std::string& section, const std::string& name,
                                             const std::string& defaultValue) {
    const auto text = Lookup(section, name);
    return text ? text->toStdString() : defaultValue;
}

bool QtProfileStore::WriteProfileInt(const std::string& section, const std::string& name,
                                     int32_t value) {
    pending_.insert(Key(section, name), QString::number(value));
    return true;
}

bool QtProfileStore::WriteProfileString(const std::string& section, const std::string& name,
                                        const std::string& value) {
    pending_.insert(Key(section, name), QString::fromStdString(value));
    return true;
}

bool QtProfileStore::Commit() {
    if (pending_.isEmpty()) return true;
    // Replacing a file we could not read would throw away whatever the user keeps in it.
    if (unreadable_) {
        std::fprintf(stderr, "quorvane: the settings file %s is unreadable; not saving.\n",
                     QFile::encodeName(fileName_).constData());
        return false;
    }
    const QFileInfo target(fileName_);
    const QString directory = target.absolutePath();
    if (!QDir().mkpath(directory)) return false;

    QTemporaryFile temporary(directory + QLatin1Char('/') + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    temporary.setAutoRemove(true);
    if (!temporary.open()) return false;
    temporary.close();
    {
        QSettings out(temporary.fileName(), QSettings::NativeFormat);
        for (auto it = stored_.constBegin(); it != stored_.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError) return false;
    }
    if (!SyncPath(temporary.fileName(), O_RDONLY)) return false;
    if (::rename(QFile::encodeName(temporary.fileName()).constData(),
                 QFile::encodeName(fileName_).constData()) != 0)
        return false;
    temporary.setAutoRemove(false);
    SyncPath(directory, O_RDONLY | O_DIRECTORY);

    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
        stored_.insert(it.key(), it.value());
    pending_.clear();
    damaged_ = false;
    return true;
}
