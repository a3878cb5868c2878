#include "app/HostCommandLine.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "app/RunMode.h"
#include "settings/OptionTable.h"

namespace {

// Options every XScreenSaver hack is handed or may be handed; they mean nothing here
// (we pick our own visual and always draw into our own window) and must never be fatal.
constexpr std::string_view kIgnoredFlags[] = {"window", "install", "noinstall", "no-install",
                                              "mono",   "sync",    "pair",      "nosync"};
constexpr std::string_view kIgnoredWithValue[] = {"visual", "delay",      "geometry",  "fg",
                                                  "bg",     "foreground", "background"};

bool IsHelp(std::string_view a) { return a == "--help" || a == "-help" || a == "-h"; }

// "--name" or "-name" without the dashes; empty for anything else ("/s", "123", "-").
std::string_view OptionName(std::string_view a) {
    if (a.size() > 2 && a.substr(0, 2) == "--") return a.substr(2);
    if (a.size() > 1 && a[0] == '-' && a[1] != '-') return a.substr(1);
    return {};
}

bool Contains(std::span<const std::string_view> list, std::string_view name) {
    for (std::string_view s : list)
        if (s == name) return true;
    return false;
}

bool WholeKind(const Option& o) { return o.kind != OptionKind::TextReal; }
bool IntegerKind(const Option& o) {
    return o.kind == OptionKind::Count || o.kind == OptionKind::Channel;
}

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
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    out = strtod_l(text.c_str(), &end, cLocale);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

HostCommandLine HostCommandLine::Parse(int argc, const char* const* argv,
                                       const char* windowVariable) {
    HostCommandLine result;
    bool root = false;
    bool windowIdGiven = false;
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
        return result;
    }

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
        std::string_view name = OptionName(arg);
        if (name.empty()) continue;  // a classic switch or a stray word: ignored
        std::optional<std::string> inlineValue;
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            inlineValue = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        // The value of an option that takes one: after "=", or the next argument.
        auto takeValue = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < argc) return std::string(argv[++i]);
            return std::nullopt;
        };

        if (name == "root") continue;
        if (name == "window-id") {
            const auto value = takeValue();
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
            takeValue();
            continue;
        }

        const Option* option = FindHostOption(name);
        const bool negated = !option && name.starts_with("no-");
        if (negated) option = FindHostOption(name.substr(3));
        if (!option) {
            result.warnings.push_back("quorvane: ignoring the unknown option " + std::string(arg));
            continue;
        }
        if (option->kind == OptionKind::Flag) {
            if (inlineValue) {
                fail("--" + std::string(name) + " takes no value");
                continue;
            }
            result.overrides.push_back({option, negated ? 0.0 : 1.0});
            continue;
        }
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

std::string HostCommandLine::Usage() {
    std::string text =
        "usage: quorvane [/c | /s | /p ID]\n"
        "       quorvane --root [--window-id ID] [OPTION...]\n"
        "       quorvane --register | --unregister\n"
        "       quorvane --render DIR --size WxH --frames N --dt SECONDS --seed N\n"
        "\n"
        "  /c, no argument    the configuration dialog\n"
        "  /s                 the saver, full screen\n"
        "  /p ID              a preview inside window ID\n"
        "  --root             run inside the window of a screen-saver host: the window in\n"
        "                     XSCREENSAVER_WINDOW, or the root window when it is not set\n"
        "  --window-id ID     run inside window ID (decimal, or hexadecimal with 0x)\n"
        "  --register         add Quorvane to XScreenSaver's list in ~/.xscreensaver\n"
        "  --unregister       remove it from that list\n"
        "  --help             this text\n"
        "\n"
        "Options for a --root run override the stored settings for that run only:\n";
    for (const Option& o : Options()) {
        std::string line = "  --" + std::string(o.hostOption);
        if (o.kind == OptionKind::Flag) {
            line += ", --no-" + std::string(o.hostOption);
        } else {
            line += " N";
        }
        if (line.size() < 28)
            line.resize(28, ' ');
        else
            line += ' ';
        line += o.help;
        if (o.kind == OptionKind::Flag)
            line += std::string(" Default: ") + (o.defaultValue != 0 ? "on" : "off") + ".";
        else
            line += " " + Number(o.min) + " to " + Number(o.max) + ", default " +
                    Number(o.defaultValue) + ".";
        text += line + "\n";
    }
    return text;
}
