#include "common/ParseNumber.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigitIn(char c, int base) {
    if (c >= '0' && c <= '9') return true;
    if (base != 16) return false;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// from_chars leaves the value alone when it is out of range; strtod gives an infinity on
// overflow and zero on underflow. Which one it is follows from the number's magnitude:
// the place of its first significant digit plus the exponent (a power of 10 for decimal
// text, of 2 for hex, where each digit is 4 powers).
bool Overflows(std::string_view s, int base) {
    const int digitPower = base == 16 ? 4 : 1;
    const char expChar = base == 16 ? 'p' : 'e';
    long long magnitude = 0;
    bool significant = false, point = false;
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
        } else if (IsDigitIn(c, base)) {
            if (c != '0') significant = true;
            if (!point && significant) magnitude += digitPower;
            if (point && !significant) magnitude -= digitPower;
        } else {
            break;
        }
    }
    if (i < s.size() && (s[i] | 0x20) == expChar) {
        long long exponent = 0;
        const char* begin = s.data() + i + 1;
        const char* end = s.data() + s.size();
        const bool negative = begin < end && *begin == '-';
        if (begin < end && (*begin == '+' || *begin == '-')) ++begin;
        // An exponent near the end of 64 bits is far past either end of a double anyway;
        // held there, adding the digits' place cannot overflow.
        constexpr long long kFar = std::numeric_limits<long long>::max() / 2;
        if (std::from_chars(begin, end, exponent).ec == std::errc::result_out_of_range ||
            exponent > kFar)
            exponent = kFar;
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

}  // namespace

ParsedNumber ParseNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();

    // from_chars takes no sign and no "0x"; "0x" with no hex digit after it is a zero.
    int base = 10;
    std::chars_format format = std::chars_format::general;
    if (end - begin >= 2 && begin[0] == '0' && (begin[1] | 0x20) == 'x') {
        const char* digits = begin + 2;
        const bool hexDigit = digits < end && IsDigitIn(*digits, 16);
        const bool hexFraction = end - digits >= 2 && digits[0] == '.' && IsDigitIn(digits[1], 16);
        if (hexDigit || hexFraction) {
            begin = digits;
            base = 16;
            format = std::chars_format::hex;
        }
    }

    double value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value, format);
    if (stop == begin) return {};
    if (ec == std::errc::result_out_of_range)
        value = Overflows(std::string_view(begin, size_t(stop - begin)), base)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    return {negative ? -value : value, size_t(stop - text.data())};
}
