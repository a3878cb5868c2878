#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>

#include "settings/Settings.h"
#include "system/ProfileStore.h"

// The settings in the current user's registry, under
// HKEY_CURRENT_USER\Software\Tessary Screen Savers.\<program>\<section>: integers as
// REG_DWORD, strings as REG_SZ. Reads never create a key. Writes wait in memory until
// Commit; the registry has no transaction worth having here, so Commit writes the values
// one by one and, on a failure, keeps them all for the next attempt.
class RegistryProfileStore final : public sys::ProfileStore {
public:
    // The company key the settings file is named after too.
    static constexpr const char* kCompany = Settings::kCompanyKey;
    // Longer texts read as the default: a value this program wrote is a few characters,
    // and a planted one must not cost the saver its memory.
    static constexpr unsigned kMaxStringBytes = 64 * 1024;

    // `program` is the program file's base name without its extension (UTF-8).
    explicit RegistryProfileStore(std::string program);

    uint32_t GetProfileInt(const std::string& section, const std::string& name,
                           int32_t defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& name,
                         int32_t value) override;
    bool WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override;
    bool Commit() override;
    std::string LastError() const override { return lastError_; }

    // "Software\Tessary Screen Savers.\<program>\<section>", below HKEY_CURRENT_USER.
    std::string KeyPath(const std::string& section) const;

private:
    using Value = std::variant<uint32_t, std::string>;

    const Value* Pending(const std::string& section, const std::string& name) const;

    std::string program_;
    std::map<std::pair<std::string, std::string>, Value> pending_;
    std::string lastError_;
};
