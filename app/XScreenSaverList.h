#pragma once

#include <optional>
#include <string>

// The `programs:` list of ~/.xscreensaver, edited the way XScreenSaver's settings tool
// writes it: one entry a line (a long one wrapped over more), each line but the last
// continued with a backslash.
// Every byte outside the entries we add or remove is kept.
class XScreenSaverList {
public:
    // The entry the settings tool writes for a GL hack.
    static constexpr const char* kEntry = "  GL: \t\t\t\tquorvane --root\t\t\t\t    \\n";

    // The file with our entry appended to the list; nothing when it is already listed.
    static std::optional<std::string> Add(const std::string& file);
    // The file without our entries; nothing when none is listed.
    static std::optional<std::string> Remove(const std::string& file);
    // Whether a list line (an entry) runs this program.
    static bool IsOurEntry(const std::string& line);
};

// --register and --unregister on the user's ~/.xscreensaver: atomically, with a backup of
// the file as it was. Messages go to stdout and stderr; returns the exit code.
int RegisterWithXScreenSaver(bool add);
