/*
 * Reads and writes settings in the registry, holding writes in pending_ until Commit. A read asks
 * Pending first, so it sees a value not yet saved, then opens the section's key and falls back to
 * the default on anything unexpected. Commit walks the pending values in map order and empties the
 * map only when all are written. KeyPath builds the path for both sides, so they meet at the same
 * key.
 */
#include "platform/win32/RegistryProfileStore.h"

#include <cstdio>
#include <vector>

#include "platform/win32/WideText.h"
#include "platform/win32/WinApi.h"

namespace {

// An open key, closed on every path out.
class Key {
public:
    Key() = default;
    ~Key() { Close(); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // For the call that opens the key. Anything already open must be closed first, or its handle
    // is overwritten and leaks.
    HKEY* Out() { return &handle_; }
    HKEY Get() const { return handle_; }
    void Close() {
        if (handle_) RegCloseKey(handle_);
        // Cleared so that the destructor does not close the same handle again.
        handle_ = nullptr;
    }

private:
    HKEY handle_ = nullptr;
};

// The key of `path` if it exists; reading must leave the registry as it was.
bool OpenForReading(const std::string& path, Key& key) {
    // RegOpenKeyExW fails on a missing key where RegCreateKeyExW would make it, and the only right
    // asked for is to query values.
    return RegOpenKeyExW(HKEY_CURRENT_USER, Widen(path).c_str(), 0, KEY_QUERY_VALUE, key.Out()) ==
           ERROR_SUCCESS;
}

}  // namespace

RegistryProfileStore::RegistryProfileStore(std::string program) : program_(std::move(program)) {}

std::string RegistryProfileStore::KeyPath(const std::string& section) const {
    return std::string("Software\\") + kCompany + "\\" + program_ + "\\" + section;
}

// The pointer leads into pending_: a later write of the same name changes what it points to, and a
// successful Commit leaves it dangling.
const RegistryProfileStore::Value* RegistryProfileStore::Pending(const std::string& section,
                                                                 const std::string& name) const {
    auto it = pending_.find({section, name});
    return it == pending_.end() ? nullptr : &it->second;
}

uint32_t RegistryProfileStore::GetProfileInt(const std::string& section, const std::string& name,
                                             int32_t defaultValue) {
    // A pending value of the other type is passed over, and the answer then comes from the
    // registry.
    if (const Value* value = Pending(section, name))
        if (const auto* number = std::get_if<uint32_t>(value)) return *number;
    // Negative numbers travel as their 32-bit pattern, here and in WriteProfileInt: -1 is
    // 0xFFFFFFFF.
    const auto fallback = static_cast<uint32_t>(defaultValue);
    Key key;
    if (!OpenForReading(KeyPath(section), key)) return fallback;
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof data;
    const LONG status = RegQueryValueExW(key.Get(), Widen(name).c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&data), &size);
    // Anything but a whole double word (a text, four bytes of REG_BINARY, a quad word) is
    // unreadable as an integer.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return fallback;
    return data;
}

std::string RegistryProfileStore::GetProfileString(const std::string& section,
                                                   const std::string& name,
                                                   const std::string& defaultValue) {
    if (const Value* value = Pending(section, name))
        if (const auto* text = std::get_if<std::string>(value)) return *text;
    Key key;
    if (!OpenForReading(KeyPath(section), key)) return defaultValue;
    const std::wstring valueName = Widen(name);
    // The value may change between asking its size and reading it; a few tries settle it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        // Without a buffer the call gives just the type and the size in bytes, so the limit
        // applies before anything is allocated.
        if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ || size > kMaxStringBytes)
            return defaultValue;
        // Room for a terminator the stored bytes may lack.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
        // In: the bytes on offer; out: the bytes stored. The buffer is always larger than size, so
        // an odd count fits as well.
        DWORD got = size;
        const LONG status = RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(buffer.data()), &got);
        // The value grew since its size was asked, so the next round asks again.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS || type != REG_SZ || got > size) return defaultValue;
        // Up to the first terminator, or every whole character stored when there is none;
        // an odd last byte is no character.
        const size_t stored = got / sizeof(wchar_t);
        size_t length = 0;
        while (length < stored && buffer[length] != L'\0') ++length;
        return Narrow(std::wstring_view(buffer.data(), length));
    }
    // Reached when the value outgrew its buffer on each try.
    return defaultValue;
}

bool RegistryProfileStore::WriteProfileInt(const std::string& section, const std::string& name,
                                           int32_t value) {
    // Writing the same name again replaces the waiting value, even one of the other type.
    pending_[{section, name}] = static_cast<uint32_t>(value);
    // Nothing can be refused yet; a failure shows in Commit.
    return true;
}

bool RegistryProfileStore::WriteProfileString(const std::string& section, const std::string& name,
                                              const std::string& value) {
    pending_[{section, name}] = value;
    return true;
}

// Stops at the first failure. Values before it are already in the registry, but pending_ is left
// whole, so the next Commit writes them again with the same result.
bool RegistryProfileStore::Commit() {
    lastError_.clear();
    std::string openPath;
    Key key;
    // The map sorts by section and then name, so a section's values are neighbours and its key is
    // opened once.
    for (const auto& [where, value] : pending_) {
        const std::string path = KeyPath(where.first);
        LONG status = ERROR_SUCCESS;
        // openPath names the key now open; it is empty before the first value, which therefore
        // opens one.
        if (path != openPath) {
            key.Close();
            openPath.clear();
            // Creates the key and any missing parents, or opens it if it is there.
            status = RegCreateKeyExW(HKEY_CURRENT_USER, Widen(path).c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, key.Out(),
                                     nullptr);
            if (status != ERROR_SUCCESS) {
                lastError_ = "cannot open HKEY_CURRENT_USER\\" + path + ": " +
                             SystemMessage(static_cast<unsigned long>(status));
                break;
            }
            openPath = path;
        }
        const std::wstring valueName = Widen(where.second);
        if (const auto* number = std::get_if<uint32_t>(&value)) {
            const DWORD data = *number;
            status = RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&data), sizeof data);
        } else {
            const std::wstring text = Widen(std::get<std::string>(value));
            // The size is in bytes and includes the terminator: "abc" is stored as 8 bytes.
            status = RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        if (status != ERROR_SUCCESS) {
            // A name fit for a message: a refused one may be very long.
            const std::string shown =
                where.second.size() > 40 ? where.second.substr(0, 40) + "..." : where.second;
            lastError_ = "cannot write " + shown + " in HKEY_CURRENT_USER\\" + path + ": " +
                         SystemMessage(static_cast<unsigned long>(status));
            break;
        }
    }
    // lastError_ doubles as the failure flag: it is cleared at the start and set on both ways out
    // of the loop by break.
    if (!lastError_.empty()) {
        std::fprintf(stderr, "quorvane: the settings were not saved (%s).\n", lastError_.c_str());
        return false;
    }
    pending_.clear();
    return true;
}
