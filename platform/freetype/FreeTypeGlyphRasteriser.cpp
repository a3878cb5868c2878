/*
 * Turns a font family name into one-bit glyph bitmaps laid out for GL. MatchFont asks fontconfig
 * for a file and face index; RasteriseFile opens it with FreeType, scales it so that ascent plus
 * descent fill the cell height, and renders a run of Windows-1252 codes. A failure before the
 * glyph loop returns a set not marked readable, while a single missing glyph only leaves a blank.
 */
#include "platform/freetype/FreeTypeGlyphRasteriser.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <vector>

namespace sys {

FreeTypeGlyphRasteriser::FontFile FreeTypeGlyphRasteriser::MatchFont(const std::string& family) {
    FontFile result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return result;
    // Built field by field: FcNameParse would read '-' and ':' in a family name as syntax.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the match: they apply the configured aliases and fill in
    // defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match pattern, so it is copied before that pattern is
            // destroyed.
            result.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                result.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

namespace {

// Closes the face before its library on every return path.
struct Library {
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (ft) FT_Done_FreeType(ft);
    }
};

}  // namespace

GlyphSet FreeTypeGlyphRasteriser::RasteriseFile(const FontFile& font, int cellHeight, int first,
                                                int count) {
    GlyphSet set;
    if (font.path.empty()) return set;
    Library lib;
    if (FT_Init_FreeType(&lib.ft) != 0) return set;
    if (FT_New_Face(lib.ft, font.path.c_str(), font.index, &lib.face) != 0) {
        // Leaves nothing for the destructor to close when the face did not open.
        lib.face = nullptr;
        return set;
    }
    FT_Face face = lib.face;
    // Bitmap-only fonts have no outlines to scale, and the em size is a divisor below.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return set;

    // Windows sizes a positive height by the OS/2 "win" ascent and descent; other fonts
    // fall back to the horizontal header's.
    double ascentUnits = face->ascender;
    // FreeType's descender is normally negative, below the baseline; the OS/2 value is already
    // positive.
    double descentUnits = -face->descender;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        descentUnits = os2->usWinDescent;
    }
    // Guards the division below when the font gives no usable heights.
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = face->units_per_EM;
        descentUnits = 0;
    }
    const int cell = cellHeight > 0 ? cellHeight : 1;
    // With em 2048, ascent 1900 and descent 660, a cell of 20 gives 20 * 2048 / 2560 = 16 pixels
    // per em.
    const double emPixels = cell * face->units_per_EM / (ascentUnits + descentUnits);
    // At 72 dpi a point is a pixel, so the size is the pixel count in 1/64 units: 16 becomes 1024.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0)), 72, 72) !=
        0)
        return set;

    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;
    int spaceAdvance = 0;
    if (FT_Load_Char(face, ' ', flags) == 0)
        spaceAdvance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    const double scale = emPixels / face->units_per_EM;
    // In the example above, 14.84 and 5.16 round to 15 and 5, which fill the cell of 20.
    set.metrics.ascent = static_cast<int>(std::lround(ascentUnits * scale));
    set.metrics.descent = static_cast<int>(std::lround(descentUnits * scale));
    set.metrics.advance = spaceAdvance;

    // A count of zero or less gives no glyphs, yet the set still ends up readable with its
    // metrics.
    set.glyphs.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (int k = 0; k < count; ++k) {
        GlyphBitmap& out = set.glyphs[static_cast<size_t>(k)];
        const uint32_t codePoint = Cp1252ToUnicode(static_cast<uint8_t>(first + k));
        const FT_UInt glyph = codePoint ? FT_Get_Char_Index(face, codePoint) : 0;
        // Index 0 is the font's missing-glyph box; such codes become blanks as wide as a space, so
        // the text keeps its spacing.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, flags) != 0) {
            out.advance = spaceAdvance;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        out.advance = advance;
        // A glyph without pixels, such as the space, keeps only its advance.
        if (w == 0 || h == 0 || !bitmap.buffer) continue;
        // GL wants the bottom row first, one bit per pixel, most significant bit leftmost.
        const int rowBytes = (w + 7) / 8;
        std::vector<uint8_t>& bits = out.bits;
        bits.assign(static_cast<size_t>(rowBytes) * h, 0);
        for (int r = 0; r < h; ++r) {
            // Steps by pitch, not rowBytes, because FreeType may pad its rows.
            const uint8_t* in = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
            // Flips the rows: with h = 3, input row 0 lands in output row 2.
            uint8_t* row = &bits[static_cast<size_t>(h - 1 - r) * rowBytes];
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int b = 0; b < rowBytes; ++b) row[b] = in[b];
                // Bits past the width are not ours to draw.
                if (w % 8) row[rowBytes - 1] &= static_cast<uint8_t>(0xFF00 >> (w % 8));
            } else {
                for (int x = 0; x < w; ++x)
                    if (in[x] >= 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.width = w;
        out.height = h;
        // GL subtracts the origin from the pen position, so a left bearing of 2 becomes -2 and
        // shifts the bitmap right.
        out.xOrigin = static_cast<float>(-slot->bitmap_left);
        // Rows below the baseline: height 12 with its top 9 above gives 3.
        out.yOrigin = static_cast<float>(h - slot->bitmap_top);
    }
    // Set only here, past all the early returns.
    set.readable = true;
    return set;
}

GlyphSet FreeTypeGlyphRasteriser::Rasterise(const std::string& face, int cellHeight, int first,
                                            int count) {
    return RasteriseFile(MatchFont(face), cellHeight, first, count);
}

}  // namespace sys
