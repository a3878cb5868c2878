#include "system/GlyphRasteriser.h"

namespace sys {
namespace {

// Until a platform installs its font engine the console has no glyphs: it draws nothing.
class NoGlyphs final : public GlyphRasteriser {
public:
    GlyphSet Rasterise(const std::string&, int, int, int) override { return {}; }
};
NoGlyphs fallback;
GlyphRasteriser* current = &fallback;

}  // namespace

GlyphRasteriser& GetGlyphRasteriser() { return *current; }
void SetGlyphRasteriser(GlyphRasteriser* rasteriser) {
    current = rasteriser ? rasteriser : &fallback;
}

}  // namespace sys
