#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Option;

// One setting given on the command line for this run only.
struct SettingOverride {
    const Option* option;
    double value;  // inside the option's range
};

// What a screen-saver host's command line asks for. Hosts (XScreenSaver, xsecurelock,
// MATE) hand us their window in XSCREENSAVER_WINDOW or --window-id and say --root or
// -root; their settings arrive as options named after the option table.
struct HostCommandLine {
    static constexpr int kUsageExit = 2;

    bool hostMode = false;  // --root, -root, --window-id or -window-id seen
    bool help = false;      // --help, -help or -h
    bool version = false;   // --version
    uint32_t window = 0;    // 0: the root window of the display
    std::string display;    // --display, when given
    std::vector<SettingOverride> overrides;
    std::vector<std::string> warnings;  // unknown options, ignored
    std::string error;                  // a usage error; the run ends with kUsageExit

    // `windowVariable` is the value of XSCREENSAVER_WINDOW, or nullptr.
    static HostCommandLine Parse(int argc, const char* const* argv, const char* windowVariable);
    // The usage text of --help: the classic switches, the host conventions and every
    // option of the table with its range.
    static std::string Usage();
    // "quorvane <version>" and a newline.
    static std::string VersionText();
};
