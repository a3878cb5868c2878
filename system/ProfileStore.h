#pragma once

#include <cstdint>
#include <string>

namespace sys {

// The per-user settings store, with the semantics of the profile functions:
// integers come back as the stored 32 bits taken unsigned, or the default when the
// value is missing or unreadable; strings come back as stored, or the default.
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual uint32_t GetProfileInt(const std::string& section, const std::string& name,
                                   int32_t defaultValue) = 0;
    virtual std::string GetProfileString(const std::string& section, const std::string& name,
                                         const std::string& defaultValue) = 0;
    virtual bool WriteProfileInt(const std::string& section, const std::string& name,
                                 int32_t value) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& name,
                                    const std::string& value) = 0;
    // Makes the writes so far durable in one atomic step. Nothing reaches the
    // backing file before this.
    virtual bool Commit() = 0;
    // Why the last Commit failed, in words for the user; empty when it did not.
    virtual std::string LastError() const { return {}; }
};

}  // namespace sys
