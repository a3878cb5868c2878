#include <gtest/gtest.h>

#include "system/GlyphRasteriser.h"
#ifdef _WIN32
#include "platform/win32/GdiGlyphRasteriser.h"
#else
#include "platform/freetype/FreeTypeGlyphRasteriser.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As the program does: the core has no font engine of its own.
#ifdef _WIN32
    static GdiGlyphRasteriser glyphs;
#else
    static sys::FreeTypeGlyphRasteriser glyphs;
#endif
    sys::SetGlyphRasteriser(&glyphs);
    return RUN_ALL_TESTS();
}
