#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

// One pass of the dialog's text exchange: fields to edit controls when showing, edit
// controls to fields with range checks when saving. The first field that fails shows
// the platform's message, takes the focus, and every later call of the pass does
// nothing, so fields after it keep their values.
class DataExchange {
public:
    static constexpr const char* kNeedUnsigned = "Geben Sie bitte eine positive ganze Zahl ein.";
    static constexpr const char* kUnsignedRange =
        "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.";
    static constexpr const char* kNeedReal = "Geben Sie bitte eine Zahl ein.";
    static constexpr const char* kRealRange = "Geben Sie bitte eine Zahl zwischen %1 und %2 ein.";

    explicit DataExchange(bool saveAndValidate) : saveAndValidate_(saveAndValidate) {}

    // A value is stored in its field only when it parses and lies in [min, max].
    void Text(QLineEdit* edit, uint32_t& value, uint32_t min, uint32_t max);
    void Text(QLineEdit* edit, float& value, float min, float max);

    bool Failed() const { return failed_; }
    bool SaveAndValidate() const { return saveAndValidate_; }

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

private:
    void Fail(QLineEdit* edit, const std::string& message);

    bool saveAndValidate_;
    bool failed_ = false;
};
