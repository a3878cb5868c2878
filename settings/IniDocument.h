#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A settings file in the ini format of the native store, kept line by line. Saving
// rewrites only the values that were set and keeps every other line as it was: other
// programs' groups, comments, and lines that cannot be read. A damaged line costs only
// itself; every value around it still reads.
class IniDocument {
public:
    static IniDocument Parse(std::string_view text);

    // The last value of the key in the group, unquoted.
    std::optional<std::string> Get(std::string_view group, std::string_view key) const;
    // Replaces the key's last value in place, or adds it at the end of the group's last
    // block, or adds the group at the end of the file.
    void Set(std::string_view group, std::string_view key, std::string_view value);
    std::string Serialize() const;

    // Lines that are neither blank, a comment, a group header nor key=value. They are
    // kept, not read.
    int DamagedLines() const { return damaged_; }

    // Keys outside any group belong to this one, as in the native store.
    static constexpr std::string_view kTopGroup = "General";

private:
    enum class Kind { Other, Header, Value, Damaged };
    struct Line {
        std::string text;  // without the line end
        bool crlf = false;
        Kind kind = Kind::Other;
        std::string group;  // the group a header opens, or a value belongs to
        std::string key;
        std::string value;  // unquoted
    };

    static std::string Unquote(std::string_view raw);
    static std::string Quote(std::string_view value);

    std::vector<Line> lines_;
    // Some editors start a UTF-8 file with a byte-order mark; it is kept, not read.
    bool byteOrderMark_ = false;
    bool finalNewline_ = true;
    int damaged_ = 0;
};
