/*
 * Maps the classic /c, /s and /p switches to a run mode and reads window numbers from text. The
 * two window parsers share one strict number reader and differ in range and sign.
 */
#include "app/RunMode.h"

#include <cctype>
#include <charconv>

namespace {

// The cast is needed because tolower is undefined for negative char values.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A whole number other than 0, decimal or (where `hex`) with 0x; the text is nothing else.
std::optional<uint64_t> ParseNonZero(std::string_view text, bool hex) {
    int base = 10;
    if (hex && text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x') {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // from_chars takes no sign or blank here and reports overflow through ec.
    if (ec != std::errc() || ptr != end || value == 0) return std::nullopt;
    return value;
}

}  // namespace

bool MatchSwitch(std::string_view argument, std::string_view key) {
    if (!argument.empty() && (argument.front() == '-' || argument.front() == '/'))
        argument.remove_prefix(1);
    // Tests the first letter only, so "/c:1234" matches. It does so for any key, which is why
    // ChooseRunMode must ask for "c" first.
    if (!argument.empty() && Lower(argument.front()) == 'c') return true;
    if (argument.size() != key.size()) return false;
    for (size_t i = 0; i < argument.size(); ++i)
        if (Lower(argument[i]) != Lower(key[i])) return false;
    return true;
}

RunMode ChooseRunMode(int argc, const char* const* argv) {
    if (argc < 2 || MatchSwitch(argv[1], "c")) return RunMode::Configuration;
    if (MatchSwitch(argv[1], "p")) return RunMode::Preview;
    if (MatchSwitch(argv[1], "s")) return RunMode::FullScreen;
    return RunMode::None;
}

std::optional<uint32_t> ParseWindowId(std::string_view text) {
    const auto value = ParseNonZero(text, true);
    // X resource ids are 29 bits wide; anything larger names no window.
    if (!value || *value > 0x1FFFFFFF) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<uint32_t> ParseWindowHandle(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // Hexadecimal is allowed only without a minus sign.
    const auto value = ParseNonZero(text, !negative);
    if (!value) return std::nullopt;
    if (negative) {
        if (*value > 0x80000000u) return std::nullopt;
        // The 32-bit two's complement: "-2" becomes 0x100000000 - 2 = 0xFFFFFFFE. The limit above
        // is the magnitude of the lowest signed 32-bit number.
        return static_cast<uint32_t>(0x100000000u - *value);
    }
    if (*value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

std::optional<uint32_t> ConfigurationOwner(int argc, const char* const* argv) {
    if (argc < 2 || !MatchSwitch(argv[1], "c")) return std::nullopt;
    std::string_view argument = argv[1];
    // "/c:1234" yields 1234; a plain "/c" names no owner.
    const size_t colon = argument.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return ParseWindowHandle(argument.substr(colon + 1));
}
