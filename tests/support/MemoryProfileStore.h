/*
 * Keeps profile values as text in one map, keyed by section and name. Writers store text and count
 * the write; readers look the text up again, and the integer reader falls back to the default when
 * the text is no whole number. Commit only counts, since a write can be read back at once.
 */
#pragma once

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>

#include "system/ProfileStore.h"

// In-memory profile store: values kept as the text they were written as, so tests can
// plant garbage and see the readers cope.
class MemoryProfileStore : public sys::ProfileStore {
public:
    uint32_t GetProfileInt(const std::string& section, const std::string& name,
                           int32_t defaultValue) override {
        auto it = values.find(Key(section, name));
        if (it == values.end()) return static_cast<uint32_t>(defaultValue);
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(it->second.c_str(), &end, 10);
        // The whole text must be a number that fits long long: "12x", an empty text and an
        // overflow all give the default.
        if (end == it->second.c_str() || *end != '\0' || errno)
            return static_cast<uint32_t>(defaultValue);
        // Only the low 32 bits survive, so "-1" and "4294967295" both return 4294967295.
        return static_cast<uint32_t>(v);
    }
    std::string GetProfileString(const std::string& section, const std::string& name,
                                 const std::string& defaultValue) override {
        auto it = values.find(Key(section, name));
        return it == values.end() ? defaultValue : it->second;
    }
    bool WriteProfileInt(const std::string& section, const std::string& name,
                         int32_t value) override {
        values[Key(section, name)] = std::to_string(value);
        // Counts even a write that leaves the value unchanged.
        ++writes;
        return true;
    }
    bool WriteProfileString(const std::string& section, const std::string& name,
                            const std::string& value) override {
        values[Key(section, name)] = value;
        ++writes;
        return true;
    }
    bool Commit() override {
        ++commits;
        return true;
    }

    static std::string Key(const std::string& section, const std::string& name) {
        return section + "/" + name;
    }
    // Value of "Configuration/<name>", or "<absent>".
    std::string At(const std::string& name) const {
        auto it = values.find(Key("Configuration", name));
        return it == values.end() ? "<absent>" : it->second;
    }

    std::map<std::string, std::string> values;
    int writes = 0;
    int commits = 0;
};
