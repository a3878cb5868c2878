// The command line: the input split at NUL bytes into arguments, given to every parser
// of arguments the program has. A new parser is one more line in Parsers().
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/HostCommandLine.h"
#include "app/RenderOptions.h"
#include "app/RunMode.h"
#include "settings/OptionTable.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "command line fuzz: %s\n", what);
    std::abort();
}

using Parser = void (*)(int argc, const char* const* argv);

void RunModeParser(int argc, const char* const* argv) {
    const RunMode mode = ChooseRunMode(argc, argv);
    if (argc < 2) Require(mode == RunMode::Configuration, "no argument is not configuration");
}

void SwitchParser(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* key : {"c", "p", "s", "a"}) MatchSwitch(argv[i], key);
}

void WindowIdParser(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const auto id = ParseWindowId(argv[i]);
        if (!id) continue;
        Require(*id != 0 && *id <= 0x1FFFFFFF, "a window id outside X's range");
        // What X11 tools print for the id parses back to it.
        char text[32];
        std::snprintf(text, sizeof text, "0x%x", *id);
        Require(ParseWindowId(text) == id, "hex id does not round-trip");
        Require(ParseWindowId(std::to_string(*id)) == id, "decimal id does not round-trip");
    }
}

void HostOptionParser(int argc, const char* const* argv) {
    // The last argument doubles as XSCREENSAVER_WINDOW, so the variable is fuzzed too.
    const HostCommandLine line =
        HostCommandLine::Parse(argc, argv, argc > 1 ? argv[argc - 1] : nullptr);
    for (const SettingOverride& o : line.overrides)
        Require(o.option && ClampToRange(*o.option, o.value) == o.value,
                "an override outside its option's range");
}

// The headless renderer's arguments: argv[1] stands for --render, which main() has
// already matched.
void RenderOptionParser(int argc, const char* const* argv) {
    const auto options = RenderOptions::Parse(argc, argv);
    if (!options) return;
    Require(options->bench || !options->directory.empty(), "nowhere to write the frames");
    Require(options->width >= 1 && options->width <= 16384 && options->height >= 1 &&
                options->height <= 16384,
            "a picture side outside 1..16384");
    Require(options->frames >= 1 && options->frames <= 1000000, "a frame count outside 1..1e6");
    Require(std::isfinite(options->dt) && options->dt >= 0 && options->dt <= 3600,
            "a frame time outside 0..3600 s");
}

const std::vector<Parser>& Parsers() {
    static const std::vector<Parser> parsers = {RunModeParser, SwitchParser, WindowIdParser,
                                                HostOptionParser, RenderOptionParser};
    return parsers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"quorvane"};
    std::string current;
    for (size_t i = 0; i < size && arguments.size() < 64; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) arguments.push_back(current);
    std::vector<const char*> argv;
    for (const auto& a : arguments) argv.push_back(a.c_str());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    for (Parser parse : Parsers()) parse(argc, argv.data());
    return 0;
}
