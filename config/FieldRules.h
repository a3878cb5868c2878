#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the dialog's edit fields read and show numbers, and the platform's messages when
// a field holds no number or one out of range. Every face checks its fields with these.
class FieldRules {
public:
    static constexpr const char* kNeedUnsigned = "Geben Sie bitte eine positive ganze Zahl ein.";
    static constexpr const char* kUnsignedRange =
        "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.";
    static constexpr const char* kNeedReal = "Geben Sie bitte eine Zahl ein.";
    static constexpr const char* kRealRange = "Geben Sie bitte eine Zahl zwischen %1 und %2 ein.";

    // A field's text taken: the value, or the message that refuses it.
    template <typename T>
    struct Checked {
        std::optional<T> value;
        std::string message;
    };

    static Checked<uint32_t> CheckUnsigned(std::string_view text, uint32_t min, uint32_t max);
    static Checked<float> CheckReal(std::string_view text, float min, float max);
    static std::string ShowUnsigned(uint32_t value) { return std::to_string(value); }
    static std::string ShowReal(float value) { return FormatReal(value); }

    // A whole number of zero or more: blanks and tabs around it, an optional "+", no
    // "-"; too large saturates. Nothing for any other text.
    static std::optional<uint32_t> ScanUnsigned(std::string_view text);
    // A decimal number with optional sign, fraction and exponent, blanks and tabs
    // around it. No hexadecimal, infinity or NaN.
    static std::optional<double> ScanReal(std::string_view text);
    // Six significant digits, like "%.6g", whatever the process locale.
    static std::string FormatReal(double value);
    // "%1 ... %2" with both replaced.
    static std::string Fill(const char* message, const std::string& low, const std::string& high);
};
