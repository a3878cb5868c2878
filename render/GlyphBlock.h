#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A glyph block rasterised and ready for its lists; no GL needed to make one, so it can
// be made on any thread.
struct GlyphBitmap {
    int width = 0;  // 0: the list only advances
    int height = 0;
    float xOrigin = 0;
    float yOrigin = 0;
    int advance = 0;
    std::vector<uint8_t> bits;  // bottom row first, one bit per pixel, MSB leftmost
};

struct GlyphSet {
    bool readable = false;  // false when the font file cannot be read
    std::vector<GlyphBitmap> glyphs;
    GlyphMetrics metrics;
};

// Glyphs for codes first..first+count-1 in a pixel size that makes ascent + descent fill
// cellHeight, as a positive Windows font height does. A code without a glyph only
// advances.
GlyphSet RasteriseGlyphs(const FontFile& font, int cellHeight, int first, int count);

// One display list per glyph from listBase on: each draws the glyph with its origin on
// the baseline at the raster position and then advances by the glyph's advance. Needs a
// current context; nothing is made for an unreadable set.
void CompileGlyphLists(const GlyphSet& glyphs, int listBase);

// Both of the above. False (and no list made) when the font file cannot be read.
bool BuildGlyphBlock(const FontFile& font, int cellHeight, int first, int count, int listBase,
                     GlyphMetrics* metrics = nullptr);
