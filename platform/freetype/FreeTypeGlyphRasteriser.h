#pragma once

#include <string>

#include "system/GlyphRasteriser.h"

namespace sys {

// The console's glyphs on Linux: a font file that fontconfig picks for a face name,
// rasterised with FreeType.
class FreeTypeGlyphRasteriser final : public GlyphRasteriser {
public:
    struct FontFile {
        std::string path;  // empty when nothing matched
        int index = 0;     // face within the file
    };

    GlyphSet Rasterise(const std::string& face, int cellHeight, int first, int count) override;

    // The file fontconfig matches for a family name (its aliases map "Courier New" to a
    // metric-compatible face).
    static FontFile MatchFont(const std::string& family);
    // Rasterise for a file already matched; an unreadable file gives an unreadable set.
    static GlyphSet RasteriseFile(const FontFile& font, int cellHeight, int first, int count);
};

}  // namespace sys
