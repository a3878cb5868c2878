#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "settings/IniDocument.h"
#include "system/ProfileStore.h"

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

    // How long a save waits while another process saves, and what runs every few
    // milliseconds meanwhile (a dialog keeps painting); false from it ends the wait.
    void SetLockWait(std::chrono::milliseconds limit, std::function<bool()> meanwhile = {});

    const QString& FileName() const { return fileName_; }
    // True when the file could not be read, or some of its lines could not.
    bool Damaged() const { return damaged_; }
    std::string LastError() const override { return lastError_; }

private:
    void Load();
    std::optional<std::string> Lookup(const std::string& section, const std::string& name) const;
    bool Lock(int fd);
    bool Fail(const std::string& reason);
    bool Fail(const std::string& what, int error);

    QString fileName_;
    IniDocument document_;
    std::map<std::pair<std::string, std::string>, std::string> pending_;
    std::string lastError_;
    bool damaged_ = false;
    // Why the file could not be read; empty when it could (or did not exist).
    std::string unreadable_;
    std::chrono::milliseconds lockWait_{2000};
    std::function<bool()> whileLocked_;
};
