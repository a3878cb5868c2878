/*
 * Checks that a font file that cannot be opened gives an unreadable set without glyphs, and that
 * matching a family name finds some font file path.
 */
#include <gtest/gtest.h>

#include "platform/freetype/FreeTypeGlyphRasteriser.h"

TEST(FreeTypeGlyphRasteriser, UnreadableFileGivesAnUnreadableSet) {
    using Rasteriser = sys::FreeTypeGlyphRasteriser;
    for (const Rasteriser::FontFile& font :
         {Rasteriser::FontFile{"/nonexistent/font.ttf", 0}, Rasteriser::FontFile{"", 0}}) {
        const sys::GlyphSet set = Rasteriser::RasteriseFile(font, 20, 32, 196);
        EXPECT_FALSE(set.readable) << font.path;
        EXPECT_TRUE(set.glyphs.empty());
    }
    EXPECT_FALSE(Rasteriser::MatchFont("Courier New").path.empty());
}
