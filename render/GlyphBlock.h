#pragma once

#include <cstdint>
#include <string>

// The console's bitmap glyphs, rasterised with FreeType from a font file that
// fontconfig picks for a face name.

struct FontFile {
    std::string path;  // empty when nothing matched
    int index = 0;     // face within the file
};

// The file fontconfig matches for a family name (its aliases map "Courier New" to a
// metric-compatible face).
FontFile MatchFont(const std::string& family);

// Unicode code point of a Windows-1252 byte; 0 for the five bytes that code page leaves
// undefined.
uint32_t Cp1252ToUnicode(uint8_t code);

struct GlyphMetrics {
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
    int advance = 0;  // of the space, which a monospaced face shares with every glyph
};

// Compiles one display list per code first..first+count-1 at listBase..: each draws the
// glyph with its origin on the baseline at the raster position and then advances by the
// glyph's advance. A code without a glyph gets a list that only advances. The pixel
// size makes ascent + descent fill cellHeight, as a positive Windows font height does.
// False (and no list made) when the font file cannot be read.
bool BuildGlyphBlock(const FontFile& font, int cellHeight, int first, int count, int listBase,
                     GlyphMetrics* metrics = nullptr);
