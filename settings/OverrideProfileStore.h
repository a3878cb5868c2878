#pragma once

#include <map>
#include <string>

#include "system/ProfileStore.h"

struct Option;

// The user's store with some settings replaced for this run only (a host's command-line
// options). Reads of a replaced setting see the replacement in the stored form; every
// other read and every write goes to the store underneath.
class OverrideProfileStore final : public sys::ProfileStore {
public:
    explicit OverrideProfileStore(sys::ProfileStore& base) : base_(base) {}

    // `value` is taken as the dialog would store it.
    void Override(const Option& option, double value);

    uint32_t GetProfileInt(const std::string& section, const std::string& name,
                           int32_t defaultValue) override;
    std::string GetProfileString(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) override;
    bool WriteProfileInt(const std::string& section, const std::string& name,
                         int32_t value) override;
    bool WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override;
    bool Commit() override;
    std::string LastError() const override { return base_.LastError(); }

private:
    sys::ProfileStore& base_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, int32_t> ints_;
};
