#pragma once

#include <string>

#include "system/GlyphSet.h"

namespace sys {

// The font engine the console's glyphs come from. The default is FreeType's on Linux and
// none on Windows, whose program installs GDI's; with none, every set is unreadable and
// the console draws nothing.
class GlyphRasteriser {
public:
    virtual ~GlyphRasteriser() = default;
    // Glyphs of the named face for the Windows-1252 codes first..first+count-1, in a size
    // whose ascent + descent fill cellHeight, as a positive Windows font height does. A code
    // without a glyph only advances. Called from any thread.
    virtual GlyphSet Rasterise(const std::string& face, int cellHeight, int first, int count) = 0;
};

GlyphRasteriser& GetGlyphRasteriser();
// Installs an implementation (not owned); nullptr restores the default.
void SetGlyphRasteriser(GlyphRasteriser* rasteriser);

}  // namespace sys
