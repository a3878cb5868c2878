/*
 * Finds font files through fontconfig and turns UTF-8 strings into coverage masks with FreeType.
 * One glyph loop serves both measuring and drawing: Measure walks the string to find its extents,
 * and Render walks it again to copy the glyph bitmaps into a mask of that size. Both passes have
 * to see the same pixel size and kerning, or the glyphs would not fit the mask. The FreeType
 * library object is shared by all fonts, while each font owns its face.
 */
#include "tools/artwork/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <vector>

namespace art {

namespace {

// The lead byte gives the sequence length and the first bits, and each further byte adds six: C3
// A9 becomes 3 << 6 | 0x29 = 0xE9. The input must be valid UTF-8, as continuation bytes are
// masked, not checked.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("FreeType did not initialise");
        return l;
    }();
    return lib;
}

// Renders each glyph of the string in turn, kerning applied to the pen (26.6 units);
// `glyph` must advance the pen itself.
template <typename Glyph>
void ForEachGlyph(FT_Face face, const std::string& utf8, Glyph glyph) {
    FT_UInt prev = 0;
    long pen = 0;
    for (char32_t cp : Decode(utf8)) {
        const FT_UInt gi = FT_Get_Char_Index(face, cp);
        if (prev && gi && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
            pen += k.x;
        }
        // FreeType renders into the face's single glyph slot, so the callback must use the bitmap
        // before the next load. A glyph that fails to load is skipped and takes no room.
        if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        glyph(face->glyph, pen);
        prev = gi;
    }
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
};

Font::Font(const std::string& pattern) : impl_(std::make_unique<Impl>()) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcChar8* file = nullptr;
    int index = 0;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // Copied now, because the string belongs to match, which is destroyed below.
        file_ = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    if (file_.empty() || FT_New_Face(Library(), file_.c_str(), index, &impl_->face) != 0)
        throw std::runtime_error("no font for " + pattern);
}

Font::~Font() {
    if (impl_->face) FT_Done_Face(impl_->face);
}

Font::Metrics Font::Measure(const std::string& utf8, int pixelSize) {
    FT_Face face = impl_->face;
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    Metrics m{0, 0, 0};
    ForEachGlyph(face, utf8, [&](FT_GlyphSlot g, long& pen) {
        m.ascent = std::max(m.ascent, g->bitmap_top);
        m.descent = std::max(m.descent, static_cast<int>(g->bitmap.rows) - g->bitmap_top);
        // Ink may reach past the advance, as in slanted letters, so the width covers both. Adding
        // 32 rounds the 26.6 pen: 100 units, about 1.56 pixels, become 2.
        const int right =
            static_cast<int>(pen >> 6) + g->bitmap_left + static_cast<int>(g->bitmap.width);
        pen += g->advance.x;
        m.width = std::max({m.width, static_cast<int>((pen + 32) >> 6), right});
    });
    return m;
}

int Font::Baseline(const std::string& utf8, int pixelSize, int pad) {
    return Measure(utf8, pixelSize).ascent + pad;
}

Mask Font::Render(const std::string& utf8, int pixelSize, int pad) {
    // Measure also sets the face's pixel size, which the glyph loop below relies on.
    const Metrics m = Measure(utf8, pixelSize);
    Mask out(m.width + 2 * pad, m.ascent + m.descent + 2 * pad);
    FT_Face face = impl_->face;
    ForEachGlyph(face, utf8, [&](FT_GlyphSlot g, long& pen) {
        const int ox = pad + static_cast<int>(pen >> 6) + g->bitmap_left;
        const int oy = pad + m.ascent - g->bitmap_top;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned c = 0; c < g->bitmap.width; ++c) {
                const int x = ox + static_cast<int>(c), y = oy + static_cast<int>(r);
                if (x < 0 || y < 0 || x >= out.Width() || y >= out.Height()) continue;
                const float a = g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.0f;
                // The maximum keeps the ink already there where the boxes of neighbouring glyphs
                // overlap.
                out.At(x, y) = std::max(out.At(x, y), a);
            }
        pen += g->advance.x;
    });
    return out;
}

void DrawText(Canvas& c, Font& font, const std::string& utf8, int pixelSize, int x, int y,
              Rgb colour, float opacity) {
    const Mask m = font.Render(utf8, pixelSize);
    c.BlendMask(m, x, y - font.Baseline(utf8, pixelSize), colour, opacity);
}

}  // namespace art
