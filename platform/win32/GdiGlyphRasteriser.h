#pragma once

#include <string>

#include "system/GlyphRasteriser.h"

// The console's glyphs on Windows, from GDI's outlines rather than wglUseFontBitmaps:
// Wine's version of that records blanks with no width and leaves GL_OUT_OF_MEMORY, and
// this way the glyphs are made without a GL context, on any thread, like FreeType's.
class GdiGlyphRasteriser final : public sys::GlyphRasteriser {
public:
    sys::GlyphSet Rasterise(const std::string& face, int cellHeight, int first, int count) override;
};
