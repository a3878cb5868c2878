#pragma once

#include <cstddef>
#include <string_view>

// A real number read as strtod reads it in the C locale, whatever the process locale
// and on every platform: leading blanks skipped, an optional sign, decimal or "0x" hex,
// "inf", "infinity" and "nan" in any case, and the longest prefix that fits. Out of
// range gives an infinity or zero, as strtod does.
struct ParsedNumber {
    double value = 0;
    // Characters read; 0 when the text does not start with a number (value is then 0).
    size_t length = 0;
};

ParsedNumber ParseNumber(std::string_view text);

// atof in the C locale.
inline double ParseNumberOrZero(std::string_view text) { return ParseNumber(text).value; }
