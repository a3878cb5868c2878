#pragma once

#include <string>

#include "render/GlyphBlock.h"

// The console's glyphs on Linux: a font file that fontconfig picks for a face name,
// rasterised with FreeType.

struct FontFile {
    std::string path;  // empty when nothing matched
    int index = 0;     // face within the file
};

// The file fontconfig matches for a family name (its aliases map "Courier New" to a
// metric-compatible face).
FontFile MatchFont(const std::string& family);

// RasteriseFace for a file already matched; an unreadable file gives an unreadable set.
GlyphSet RasteriseGlyphs(const FontFile& font, int cellHeight, int first, int count);
