#include "system/GlyphRasteriser.h"

#if !defined(_WIN32)
#include "system/FreeTypeGlyphRasteriser.h"
#endif

namespace sys {
namespace {

#if defined(_WIN32)
class NoGlyphs final : public GlyphRasteriser {
public:
    GlyphSet Rasterise(const std::string&, int, int, int) override { return {}; }
};
NoGlyphs fallback;
#else
FreeTypeGlyphRasteriser fallback;
#endif
GlyphRasteriser* current = &fallback;

}  // namespace

GlyphRasteriser& GetGlyphRasteriser() { return *current; }
void SetGlyphRasteriser(GlyphRasteriser* rasteriser) {
    current = rasteriser ? rasteriser : &fallback;
}

}  // namespace sys
