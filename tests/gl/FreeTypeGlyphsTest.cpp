/*
 * Asserts that a missing font file gives an unreadable, empty glyph set and that a family name
 * resolves to a path.
 */
#include <gtest/gtest.h>

#include "render/FreeTypeGlyphs.h"

TEST(FreeTypeGlyphs, UnreadableFileGivesAnUnreadableSet) {
    for (const FontFile& font : {FontFile{"/nonexistent/font.ttf", 0}, FontFile{"", 0}}) {
        const GlyphSet set = RasteriseGlyphs(font, 20, 32, 196);
        EXPECT_FALSE(set.readable) << font.path;
        EXPECT_TRUE(set.glyphs.empty());
    }
    EXPECT_FALSE(MatchFont("Courier New").path.empty());
}
