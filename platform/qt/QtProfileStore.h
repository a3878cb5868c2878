#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "system/ProfileStore.h"
#include "settings/IniDocument.h"

// The per-user store in the native ini format: $XDG_CONFIG_HOME/<company>/<app>.conf.
// The file is read once; writes wait in memory until Commit, which merges them into the
// file as it is then and replaces it in one rename, so a crash, a full disk or a second
// writer leaves the old file or a complete new one. Lines the program does not own are
// kept as they were.
class QtProfileStore final : public sys::ProfileStore {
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
    // True when the file could not be read, or some of its lines could not.
    bool Damaged() const { return damaged_; }
    std::string LastError() const override { return lastError_; }

private:
    void Load();
    std::optional<std::string> Lookup(const std::string& section, const std::string& name) const;
    bool Fail(const std::string& what, int error);

    QString fileName_;
    IniDocument document_;
    std::map<std::pair<std::string, std::string>, std::string> pending_;
    std::string lastError_;
    bool damaged_ = false;
    bool unreadable_ = false;
};
