#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The console's bitmap glyphs: rasterised by the platform's font engine, compiled into
// display lists here.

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
    bool readable = false;  // false when the font cannot be had
    std::vector<GlyphBitmap> glyphs;
    GlyphMetrics metrics;
};

// Glyphs of the named face for the Windows-1252 codes first..first+count-1, in a size
// whose ascent + descent fill cellHeight, as a positive Windows font height does. A code
// without a glyph only advances. Each platform's build links its own: fontconfig and
// FreeType on Linux, GDI on Windows.
GlyphSet RasteriseFace(const std::string& face, int cellHeight, int first, int count);

// One display list per glyph from listBase on: each draws the glyph with its origin on
// the baseline at the raster position and then advances by the glyph's advance. Needs a
// current context; nothing is made for an unreadable set.
void CompileGlyphLists(const GlyphSet& glyphs, int listBase);

// Both of the above. False (and no list made) when the face cannot be had.
bool BuildGlyphBlock(const std::string& face, int cellHeight, int first, int count, int listBase,
                     GlyphMetrics* metrics = nullptr);
