#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/ProfileStore.h"

// The per-user store on QSettings in native format: $XDG_CONFIG_HOME/<company>/<app>.conf.
// The file is read once; writes wait in memory until Commit, which replaces the whole
// file in one rename so a crash leaves the old file or the new one.
class QtProfileStore final : public platform::ProfileStore {
public:
    QtProfileStore(const QString& company, const QString& application);
    // A store on an explicit file (tests).
    explicit QtProfileStore(const QString& fileName);

    uint32_t GetProfileInt(const std::string& section, const std::string& name,
                           int32_t defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& name,
                         int32_t value) override;
    bool WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override;
    bool Commit() override;

    const QString& FileName() const { return fileName_; }
    // True when the file existed but could not be read as settings.
    bool Damaged() const { return damaged_; }

private:
    void Load();
    std::optional<QString> Lookup(const std::string& section, const std::string& name) const;

    QString fileName_;
    QMap<QString, QVariant> stored_;
    QMap<QString, QString> pending_;
    bool damaged_ = false;
    bool unreadable_ = false;
};
