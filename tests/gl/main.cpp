#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/win32/GdiGlyphRasteriser.h"
#include "system/GlyphRasteriser.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    // As the Windows program does: the core has no font engine of its own there.
    static GdiGlyphRasteriser glyphs;
    sys::SetGlyphRasteriser(&glyphs);
#endif
    return RUN_ALL_TESTS();
}
