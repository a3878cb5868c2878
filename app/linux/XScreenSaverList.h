#pragma once

#include <optional>
#include <string>

// The `programs:` list of ~/.xscreensaver, edited the way XScreenSaver's settings tool
// writes it: one entry a line (a long one wrapped over more), each ending in "\n" and
// continued with a backslash, and an empty line closing the list. A file edited by hand
// may close it with an entry that is not continued instead; that is kept too.
// Every byte outside the entries we add or remove is kept.
class XScreenSaverList {
public:
    // The entry the settings tool writes for a GL hack (without its continuation).
    static constexpr const char* kEntry = "  GL: \t\t\t\tquorvane --root\t\t\t\t    \\n";

    enum class Listed { No, Enabled, Disabled };

    // Whether the list runs this program; Disabled only when every entry of ours is.
    static Listed Find(const std::string& file);
    // The file with our entry appended to the list; nothing when it is already listed,
    // enabled or not.
    static std::optional<std::string> Add(const std::string& file);
    // The file without our entries; nothing when none is listed. A list that Add made
    // from nothing goes again with our last entry.
    static std::optional<std::string> Remove(const std::string& file);
    // Whether a list line (an entry) runs this program.
    static bool IsOurEntry(const std::string& line);
};

// --register and --unregister on ~/.xscreensaver in `home`: atomically, with a backup of
// the file as it was beside it (beside the link when it is one). Messages go to stdout
// and stderr; returns the exit code.
int RegisterWithXScreenSaver(bool add, const char* home);
// The same in $HOME.
int RegisterWithXScreenSaver(bool add);
