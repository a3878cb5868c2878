/*
 * Lays replacement values over another store for one run. Override files a value under the
 * setting's name, in the text map or the number map after its kind, and the matching read looks
 * there before asking the base store. Replacements are not clamped here; the readers in
 * Settings.cpp do that, as for stored values.
 */
#include "settings/OverrideProfileStore.h"

#include <charconv>
#include <cmath>

#include "settings/OptionTable.h"
#include "settings/Settings.h"

void OverrideProfileStore::Override(const Option& option, double value) {
    if (option.kind == OptionKind::TextReal) {
        // "%f", as the dialog writes reals, and free of the user's locale.
        char buffer[64];
        // to_chars writes no terminating zero, so the string is built from the pointer range. A
        // number too long for the buffer is stored as zero.
        auto [ptr, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        strings_[option.setting] = ec == std::errc() ? std::string(buffer, ptr) : "0.000000";
    } else {
        ints_[option.setting] = static_cast<int32_t>(std::trunc(value));
    }
}

uint32_t OverrideProfileStore::GetProfileInt(const std::string& section, const std::string& name,
                                             int32_t defaultValue) {
    // Replacements hold for the saver's own section only; the same name in another section reads
    // from the base store.
    if (section == Settings::kSection) {
        if (auto it = ints_.find(name); it != ints_.end()) return static_cast<uint32_t>(it->second);
    }
    return base_.GetProfileInt(section, name, defaultValue);
}

std::string OverrideProfileStore::GetProfileString(const std::string& section,
                                                   const std::string& name,
                                                   const std::string& defaultValue) {
    if (section == Settings::kSection) {
        if (auto it = strings_.find(name); it != strings_.end()) return it->second;
    }
    return base_.GetProfileString(section, name, defaultValue);
}

bool OverrideProfileStore::WriteProfileInt(const std::string& section, const std::string& name,
                                           int32_t value) {
    // A replacement stays in force after a write: reading the setting again still gives the
    // replacement, not the value just written.
    return base_.WriteProfileInt(section, name, value);
}

bool OverrideProfileStore::WriteProfileString(const std::string& section, const std::string& name,
                                              const std::string& value) {
    return base_.WriteProfileString(section, name, value);
}

bool OverrideProfileStore::Commit() { return base_.Commit(); }
