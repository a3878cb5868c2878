#pragma once

#include <cstdint>
#include <vector>

namespace sys {

struct GlyphMetrics {
    int ascent = 0;   // pixels above the baseline
    int descent = 0;  // pixels below it
    int advance = 0;  // of the space, which a monospaced face shares with every glyph
};

// One glyph, ready for a display list; no GL needed to make one, so it can be made on any
// thread.
struct GlyphBitmap {
    int width = 0;  // 0: the list only advances
    int height = 0;
    float xOrigin = 0;
    float yOrigin = 0;
    int advance = 0;
    std::vector<uint8_t> bits;  // bottom row first, one bit per pixel, MSB leftmost
};

// The console's bitmap glyphs for a run of single-byte codes.
struct GlyphSet {
    bool readable = false;  // false when the font cannot be had
    std::vector<GlyphBitmap> glyphs;
    GlyphMetrics metrics;
};

// The console's codes are Windows-1252: the Unicode code point of such a byte, 0 for the
// five bytes that code page leaves undefined.
uint32_t Cp1252ToUnicode(uint8_t code);

}  // namespace sys
