#include "config/FieldRules.h"

#include <charconv>
#include <limits>

#include "common/ParseNumber.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<uint32_t> FieldRules::ScanUnsigned(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty() || s.front() == '-') return std::nullopt;
    const char first = s.front();
    if (first == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
        if (value > std::numeric_limits<uint32_t>::max())
            value = std::numeric_limits<uint32_t>::max();
    }
    // The platform's scanner takes a zero only when the text starts with the digit.
    if (value == 0 && first != '0') return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<double> FieldRules::ScanReal(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return std::nullopt;
    const char first = s.front();
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    size_t i = 0;
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j])) ++j;
            i = j;
        }
    }
    if (i != s.size()) return std::nullopt;
    // Not the C library's strtod: Qt sets the process locale from the environment, and a
    // German one would want a decimal comma.
    double value = ParseNumber(s.substr(0, i)).value;
    if (negative) value = -value;
    // The platform's scanner treats a zero result as "no number" unless the text
    // starts with the digit 0 (so "-0" and ".0" are refused, as there).
    if (value == 0.0 && first != '0') return std::nullopt;
    return value;
}

std::string FieldRules::FormatReal(double value) {
    // A tiny negative entry narrows to -0 in a float field; "-0" would then be refused
    // when the dialog is confirmed unchanged.
    if (value == 0) value = 0;
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string FieldRules::Fill(const char* message, const std::string& low, const std::string& high) {
    std::string text = message;
    const size_t a = text.find("%1");
    if (a != std::string::npos) text.replace(a, 2, low);
    const size_t b = text.find("%2");
    if (b != std::string::npos) text.replace(b, 2, high);
    return text;
}

FieldRules::Checked<uint32_t> FieldRules::CheckUnsigned(std::string_view text, uint32_t min,
                                                        uint32_t max) {
    const std::optional<uint32_t> parsed = ScanUnsigned(text);
    if (!parsed) return {std::nullopt, kNeedUnsigned};
    if (*parsed < min || *parsed > max)
        return {std::nullopt, Fill(kUnsignedRange, std::to_string(min), std::to_string(max))};
    return {parsed, {}};
}

FieldRules::Checked<float> FieldRules::CheckReal(std::string_view text, float min, float max) {
    const std::optional<double> parsed = ScanReal(text);
    if (!parsed) return {std::nullopt, kNeedReal};
    const float narrowed = static_cast<float>(*parsed);
    if (!(narrowed >= min && narrowed <= max))
        return {std::nullopt, Fill(kRealRange, FormatReal(min), FormatReal(max))};
    return {narrowed, {}};
}
