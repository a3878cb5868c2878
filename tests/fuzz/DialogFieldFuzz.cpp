// The dialog's numeric fields: whatever the user types, scanned as a whole number and as
// a real; a real the dialog shows must scan back to itself.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "config/FieldRules.h"

namespace {

void Require(bool ok, const char* what, std::string_view text) {
    if (ok) return;
    std::fprintf(stderr, "dialog field fuzz: %s: \"%.*s\"\n", what, int(text.size()), text.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto whole = FieldRules::ScanUnsigned(text);
    if (whole) {
        // Whatever was accepted shows as digits that scan to the same number.
        const std::string shown = std::to_string(*whole);
        Require(FieldRules::ScanUnsigned(shown) == whole, "a whole number does not round-trip",
                text);
    }
    const auto real = FieldRules::ScanReal(text);
    if (!real) return 0;
    Require(!std::isnan(*real), "a real scanned as NaN", text);
    if (!std::isfinite(*real)) return 0;
    const float field = static_cast<float>(*real);
    if (!std::isfinite(field)) return 0;
    const std::string shown = FieldRules::FormatReal(field);
    const auto rescanned = FieldRules::ScanReal(shown);
    // A zero field shows as "0", which scans; anything else within six digits.
    Require(rescanned.has_value(), "a shown real does not scan", shown);
    Require(std::fabs(*rescanned - field) <= std::fabs(double(field)) * 1e-5,
            "a shown real scans to another value", shown);
    return 0;
}
