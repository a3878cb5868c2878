#include <gtest/gtest.h>

#include <string>

#include "system/GlyphRasteriser.h"

namespace {

int InkBits(const sys::GlyphBitmap& glyph) {
    int count = 0;
    for (uint8_t byte : glyph.bits)
        for (; byte; byte &= static_cast<uint8_t>(byte - 1)) ++count;
    return count;
}

// Columns inked in every row: the stems of an H.
int FullColumns(const sys::GlyphBitmap& glyph) {
    const int rowBytes = (glyph.width + 7) / 8;
    int full = 0;
    for (int x = 0; x < glyph.width; ++x) {
        bool all = true;
        for (int r = 0; r < glyph.height && all; ++r)
            all = glyph.bits[static_cast<size_t>(r * rowBytes + x / 8)] & (0x80 >> (x % 8));
        full += all;
    }
    return full;
}

}  // namespace

// The console's face as the installed font engine rasterises it, at the cell heights of
// common window heights: every printable ASCII code has ink but the space, all advance
// alike, the glyphs stand inside ascent and descent, and those fill the cell. GDI sizes the
// em in whole pixels and rounds ascent and descent each on its own, so its cell may come out
// a pixel off (24 gives 23 under Wine).
TEST(GlyphBlock, CourierNewFillsItsCellMonospaced) {
    for (int cell : {12, 16, 20, 24, 25, 36, 48}) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const sys::GlyphSet set = sys::GetGlyphRasteriser().Rasterise("Courier New", cell, 32, 196);
        ASSERT_TRUE(set.readable);
        ASSERT_EQ(set.glyphs.size(), 196u);
        const sys::GlyphMetrics& m = set.metrics;
        EXPECT_NEAR(m.ascent + m.descent, cell, 1);
        EXPECT_GT(m.ascent, m.descent);
        EXPECT_GT(m.advance, 0);
        for (int c = 32; c < 127; ++c) {
            SCOPED_TRACE("code " + std::to_string(c));
            const sys::GlyphBitmap& g = set.glyphs[static_cast<size_t>(c - 32)];
            EXPECT_EQ(g.advance, m.advance);
            if (c == ' ') {
                EXPECT_EQ(InkBits(g), 0);
                continue;
            }
            ASSERT_GT(g.width, 0);
            ASSERT_GT(g.height, 0);
            ASSERT_EQ(g.bits.size(), static_cast<size_t>((g.width + 7) / 8 * g.height));
            EXPECT_GT(InkBits(g), 0);
            // Rows are packed; bits past the width would draw beside the glyph.
            const int rowBytes = (g.width + 7) / 8;
            const int spare = g.width % 8 ? 0xFF >> (g.width % 8) : 0;
            for (int r = 0; r < g.height; ++r)
                EXPECT_EQ(g.bits[static_cast<size_t>((r + 1) * rowBytes - 1)] & spare, 0) << r;
            EXPECT_LE(g.height - g.yOrigin, m.ascent);
            EXPECT_GE(-g.yOrigin, -m.descent);
            EXPECT_LE(g.width - g.xOrigin, m.advance + 1);
        }
        // Rows in their places: H stands on the baseline on two stems, g hangs below it.
        const sys::GlyphBitmap& h = set.glyphs['H' - 32];
        EXPECT_EQ(h.yOrigin, 0);
        EXPECT_GE(FullColumns(h), 2);
        EXPECT_GT(set.glyphs['g' - 32].yOrigin, 0);
    }
}

// Bytes the code page leaves undefined only advance; Latin-1 letters above 127 draw.
TEST(GlyphBlock, HighCodesFollowWindows1252) {
    const sys::GlyphSet set = sys::GetGlyphRasteriser().Rasterise("Courier New", 20, 32, 196);
    ASSERT_TRUE(set.readable);
    const auto at = [&](int code) { return set.glyphs[static_cast<size_t>(code - 32)]; };
    for (int code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(at(code).width, 0) << code;
        EXPECT_EQ(at(code).advance, set.metrics.advance) << code;
    }
    for (int code : {0x80, 0xC4, 0xD6, 0xDC, 0xDF, 0xE3}) {
        EXPECT_GT(InkBits(at(code)), 0) << code;
        EXPECT_EQ(at(code).advance, set.metrics.advance) << code;
    }
    // The umlaut's dots rise above the plain letter.
    EXPECT_GT(at(0xC4).height - at(0xC4).yOrigin, at('A').height - at('A').yOrigin);
}
