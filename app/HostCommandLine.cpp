/*
 * Turns a screen-saver host's arguments and window variable into one HostCommandLine, and builds
 * the help text. Parsing takes two passes: the first looks for a host switch anywhere, and without
 * one only argv[1] is checked for help or version. The second pass reads the arguments in order
 * and gathers setting overrides, warnings for unknown options and the first error. The window is
 * settled last, an id from the arguments ahead of the variable. Parsing and help both draw on the
 * option table, so names and ranges agree.
 */
#include "app/HostCommandLine.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "app/RunMode.h"
#include "common/ParseNumber.h"
#include "settings/OptionTable.h"

namespace {

// Options every XScreenSaver hack is handed or may be handed; they mean nothing here
// (we pick our own visual and always draw into our own window) and must never be fatal.
constexpr std::string_view kIgnoredFlags[] = {"window", "install", "noinstall", "no-install",
                                              "mono",   "sync",    "pair",      "nosync"};
constexpr std::string_view kIgnoredWithValue[] = {"visual", "geometry",   "fg",
                                                  "bg",     "foreground", "background"};

bool IsHelp(std::string_view a) { return a == "--help" || a == "-help" || a == "-h"; }

// "--name" or "-name" without the dashes; empty for anything else ("/s", "123", "-").
std::string_view OptionName(std::string_view a) {
    // "--root" and "-root" both give "root", and "--size=5" gives "size=5" with its value still
    // attached. A bare "--" fails both tests and comes out empty.
    if (a.size() > 2 && a.substr(0, 2) == "--") return a.substr(2);
    if (a.size() > 1 && a[0] == '-' && a[1] != '-') return a.substr(1);
    return {};
}

bool Contains(std::span<const std::string_view> list, std::string_view name) {
    for (std::string_view s : list)
        if (s == name) return true;
    return false;
}

// Wider than IntegerKind: a kind that is whole but not integer accepts 2.7 and is stored as 2,
// while Count and Channel refuse 2.7 outright.
bool WholeKind(const Option& o) { return o.kind != OptionKind::TextReal; }
bool IntegerKind(const Option& o) {
    return o.kind == OptionKind::Count || o.kind == OptionKind::Channel;
}

// %g drops trailing zeros, so 0.50 prints as "0.5" and 100 as "100"; it keeps six significant
// digits.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string RangeText(const Option& o) {
    return std::string(IntegerKind(o) ? "a whole number" : "a number") + " from " + Number(o.min) +
           " to " + Number(o.max);
}

// A number in the C locale, the whole text, finite.
bool ParseNumber(const std::string& text, double& out) {
    // The emptiness test must come first, since the next one reads text[0].
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    // The leading :: reaches the shared parser; the plain name would find this function instead.
    const ParsedNumber parsed = ::ParseNumber(text);
    out = parsed.value;
    // "5x" parses one character of two and is refused. `out` is written even then, so callers must
    // look at the result first.
    return parsed.length == text.size() && std::isfinite(out);
}

}  // namespace

HostCommandLine HostCommandLine::Parse(int argc, const char* const* argv,
                                       const char* windowVariable) {
    HostCommandLine result;
    bool root = false;
    bool windowIdGiven = false;
    // A pass of its own, because the mode decides how every argument is read and the host switch
    // may come last, as in `--help --root`.
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = OptionName(argv[i]);
        if (name == "root") root = true;
        if (name == "window-id" || name.starts_with("window-id=")) windowIdGiven = true;
    }
    result.hostMode = root || windowIdGiven;
    // Without a host convention the classic switches rule, and they ignore everything
    // after the first argument.
    if (!result.hostMode) {
        result.help = argc > 1 && IsHelp(argv[1]);
        result.version = argc > 1 && std::string_view(argv[1]) == "--version";
        return result;
    }

    // Keeps the first message; parsing goes on after an error, so a later --help or --version is
    // still noticed.
    auto fail = [&](std::string message) {
        if (result.error.empty()) result.error = std::move(message);
    };
    std::optional<uint32_t> windowId;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (IsHelp(arg)) {
            result.help = true;
            continue;
        }
        if (arg == "--version") {
            result.version = true;
            continue;
        }
        std::string_view name = OptionName(arg);
        if (name.empty()) continue;  // a classic switch or a stray word: ignored
        std::optional<std::string> inlineValue;
        // Splits at the first "=", so "--display=a=b" has the value "a=b". "--display=" has a
        // value too, an empty one, and does not take the next argument.
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        // The value of an option that takes one: after "=", or the next argument.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // Advances the loop's own index, so the value is not read again as an option. It may
            // begin with a dash, which lets a negative number through.
            if (i + 1 < argc) return std::string(argv[++i]);
            return std::nullopt;
        };

        // Already counted in the first pass; skipped here so that it is not reported as unknown.
        if (name == "root") continue;
        if (name == "window-id") {
            const auto value = takeValue();
            // The last --window-id counts. A bad one clears an earlier good one, but it also sets
            // the error that ends the run.
            windowId = value ? ParseWindowId(*value) : std::nullopt;
            if (!windowId)
                fail("--window-id takes a window id (decimal, or hexadecimal with 0x), not \"" +
                     value.value_or("") + "\"");
            continue;
        }
        if (name == "display") {
            if (const auto value = takeValue()) result.display = *value;
            continue;
        }
        if (Contains(kIgnoredFlags, name)) continue;
        if (Contains(kIgnoredWithValue, name)) {
            // Called only to step over the value: in "-geometry -0+0" the second word would
            // otherwise be taken for an unknown option.
            takeValue();
            continue;
        }

        // The full name is looked up before "no-" is cut off, so a table option whose own name
        // starts with "no-" is not mistaken for a negation.
        const Option* option = FindHostOption(name);
        const bool negated = !option && name.starts_with("no-");
        if (negated) option = FindHostOption(name.substr(3));
        if (!option) {
            // Only a warning, so a host may pass options we do not have. A separate value such as
            // the 3 in "--other 3" is then dropped as a stray word.
            result.warnings.push_back("quorvane: ignoring the unknown option " + std::string(arg));
            continue;
        }
        if (option->kind == OptionKind::Flag) {
            // A flag never takes the next argument, and "--name=1" is an error, not another way to
            // switch it on.
            if (inlineValue) {
                fail("--" + std::string(name) + " takes no value");
                continue;
            }
            result.overrides.push_back({option, negated ? 0.0 : 1.0});
            continue;
        }
        // Only flags can be negated; "--no-" before a numeric option is treated like an unknown
        // name.
        if (negated) {
            result.warnings.push_back("quorvane: ignoring the unknown option " + std::string(arg));
            continue;
        }
        const std::string optionText = std::string("--") + option->hostOption;
        const auto value = takeValue();
        if (!value) {
            fail(optionText + " needs a value: " + RangeText(*option));
            continue;
        }
        double number = 0;
        // ParseNumber runs first because the other tests read the number it fills in. The range is
        // checked before any truncation: with a maximum of 10, 10.5 is refused and not cut down to
        // 10.
        const bool ok = ParseNumber(*value, number) && number >= option->min &&
                        number <= option->max &&
                        (!IntegerKind(*option) || std::trunc(number) == number);
        if (!ok) {
            fail(optionText + " takes " + RangeText(*option) + ", not \"" + *value + "\"");
            continue;
        }
        // Whole-number settings are kept truncated, as the dialog stores them.
        result.overrides.push_back({option, WholeKind(*option) ? std::trunc(number) : number});
    }

    // An unset or empty variable is no error: window stays 0, the root window. After a bad
    // --window-id the variable is still read, but the first error stands.
    if (windowId) {
        result.window = *windowId;
    } else if (windowVariable && *windowVariable) {
        const auto fromVariable = ParseWindowId(windowVariable);
        if (fromVariable)
            result.window = *fromVariable;
        else
            fail(std::string("XSCREENSAVER_WINDOW=\"") + windowVariable +
                 "\" is not a window id (decimal, or hexadecimal with 0x)");
    }
    return result;
}

namespace {

constexpr size_t kWidth = 79;
constexpr size_t kColumn = 26;  // where the descriptions start

// One switch and its description, the description wrapped at kWidth and starting on a
// line of its own when the switch reaches into its column.
void AddEntry(std::string& text, const std::string& switches, const std::string& description) {
    std::string line = "  " + switches;
    // Keeps at least two blanks before the description: with the indent, switches of up to 22
    // characters share its first line, longer ones get a line to themselves.
    if (line.size() + 2 > kColumn) {
        text += line + "\n";
        line.clear();
    }
    line.resize(kColumn, ' ');
    size_t start = 0;
    bool first = true;
    while (start < description.size()) {
        size_t end = description.find(' ', start);
        if (end == std::string::npos) end = description.size();
        const std::string word = description.substr(start, end - start);
        // The 1 is the space before the word: on a line of 70 characters an 8-letter word ends at
        // 79 and fits, a 9-letter one wraps. The first word of a line is placed whatever its
        // length, so a very long word cannot loop forever.
        if (!first && line.size() + 1 + word.size() > kWidth) {
            text += line + "\n";
            line.assign(kColumn, ' ');
            first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
        // Steps over the space; after the last word this lies past the end and stops the loop.
        start = end + 1;
    }
    text += line + "\n";
}

}  // namespace

// The version is joined to its neighbours by the preprocessor's string pasting, so the macro must
// be a string literal.
std::string HostCommandLine::VersionText() { return "quorvane " QUORVANE_VERSION "\n"; }

std::string HostCommandLine::Usage() {
    std::string text =
        "usage: quorvane [/c | /s | /p ID]\n"
        "       quorvane --root [--window-id ID] [OPTION...]\n"
        "       quorvane --window-id ID [OPTION...]\n"
        "       quorvane --register | --unregister\n"
        "       quorvane --render DIR [--size WxH] [--frames N] [--dt S] [--seed N]\n"
        "                [--bench]\n"
        "       quorvane --help | --version\n"
        "\n";
    AddEntry(text, "/c, no argument", "the configuration dialog");
    AddEntry(text, "/s", "the saver, full screen");
    AddEntry(text, "/p ID", "a preview inside window ID");
    AddEntry(text, "--root, -root",
             "run inside the window of a screen-saver host: the window in XSCREENSAVER_WINDOW, "
             "or the root window when it is not set");
    AddEntry(text, "--window-id ID", "run inside window ID (decimal, or hexadecimal with 0x)");
    AddEntry(text, "--register", "add Quorvane to XScreenSaver's list in ~/.xscreensaver");
    AddEntry(text, "--unregister", "take it out of that list");
    AddEntry(text, "--render DIR",
             "draw frames without a display into PNG files in DIR (created if missing)");
    AddEntry(text, "  --size WxH", "picture size; default 1280x720");
    AddEntry(text, "  --frames N", "how many frames; default 1");
    AddEntry(text, "  --dt S", "seconds of scene time between frames; default 0.04");
    AddEntry(text, "  --seed N",
             "random seed, the same pictures for the same seed; default the start time");
    AddEntry(text, "  --bench",
             "time the frames instead of writing them (DIR may then be left out)");
    AddEntry(text, "--help", "this text");
    AddEntry(text, "--version", "the version");
    text +=
        "\n"
        "Options for a --root or --window-id run override the stored settings for\n"
        "that run only:\n";
    // Generated from the table the parser searches, so a new option shows up here without further
    // work. A flag is listed with its "--no-" form and its default as on or off, a number with its
    // range.
    for (const Option& o : Options()) {
        std::string description = o.help;
        if (o.kind == OptionKind::Flag)
            description += std::string(" Default: ") + (o.defaultValue != 0 ? "on" : "off") + ".";
        else
            description += " " + Number(o.min) + " to " + Number(o.max) + ", default " +
                           Number(o.defaultValue) + ".";
        const std::string name = "--" + std::string(o.hostOption);
        AddEntry(text, o.kind == OptionKind::Flag ? name + ", --no-" + o.hostOption : name + " N",
                 description);
    }
    text +=
        "\n"
        "Exit status: 0 when it ends normally, a host ends it or the host window goes\n"
        "away; 1 without a display or a window to draw in (an InputOnly host window\n"
        "included), or when a full-screen start fails (the video mode is refused or the\n"
        "window cannot be made); 2 for a bad option value or window id, and for /p with\n"
        "no such window.\n";
    return text;
}
