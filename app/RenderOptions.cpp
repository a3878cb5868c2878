/*
 * Parses the arguments after --render into RenderOptions, refusing the whole line at the first bad
 * value.
 */
#include "app/RenderOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseInt(const char* text, long long min, long long max, long long& out) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // Refuses text without digits, trailing characters and overflow. Only errno tells of overflow,
    // hence the reset before the call.
    if (end == text || *end != '\0' || errno || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    long long w = 0, h = 0;
    // Split at the first "x": "640x480" gives 640 and 480, while "640x480x2" fails on the second
    // half.
    const std::string left(text, x);
    if (!ParseInt(left.c_str(), 1, 16384, w) || !ParseInt(x + 1, 1, 16384, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParseSeconds(const char* text, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // Written as !(value >= 0) so that NaN is refused too; infinity fails the upper limit.
    if (end == text || *end != '\0' || !(value >= 0) || value > 3600) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<RenderOptions> RenderOptions::Parse(int argc, const char* const* argv) {
    RenderOptions options;
    int i = 2;
    // The directory can stand only directly after --render; a later bare word is read as an option
    // name and fails.
    if (i < argc && std::strncmp(argv[i], "--", 2) != 0) options.directory = argv[i++];
    for (; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--bench") {
            options.bench = true;
            continue;
        }
        // Every option but --bench needs a value.
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        long long number = 0;
        if (name == "--size") {
            if (!ParseSize(value, options.width, options.height)) return std::nullopt;
        } else if (name == "--frames") {
            if (!ParseInt(value, 1, 1000000, number)) return std::nullopt;
            options.frames = static_cast<int>(number);
        } else if (name == "--dt") {
            if (!ParseSeconds(value, options.dt)) return std::nullopt;
        } else if (name == "--seed") {
            // The lower limit of 0 refuses "-1", which the cast would otherwise turn into a huge
            // seed.
            if (!ParseInt(value, 0, UINT32_MAX, number)) return std::nullopt;
            options.seed = static_cast<uint32_t>(number);
        } else {
            return std::nullopt;
        }
    }
    if (!options.bench && options.directory.empty()) return std::nullopt;
    return options;
}
