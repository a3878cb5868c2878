/*
 * Turns a run of Windows-1252 codes into one-bit bitmaps laid out for OpenGL. Rasterise holds a
 * FontDc for the length of the call, takes the font's metrics, then maps each code to Unicode,
 * checks it with HasGlyph, and fetches and repacks its bitmap. A code that fails on the way keeps
 * an empty bitmap and does not stop the rest. The set is marked readable only at the end, so an
 * early return leaves that mark unset.
 */
#include "platform/win32/GdiGlyphRasteriser.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace {

// A memory device context with the font selected; everything released on the way out.
class FontDc {
public:
    FontDc(const std::string& face, int cellHeight) {
        dc_ = CreateCompatibleDC(nullptr);
        // A positive height is the character cell: ascent + descent.
        font_ = CreateFontW(cellHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, Widen(face).c_str());
        if (dc_ && font_) previous_ = SelectObject(dc_, font_);
    }
    // GDI does not delete a font that is still selected, so the earlier one goes back in first.
    ~FontDc() {
        if (previous_) SelectObject(dc_, previous_);
        if (font_) DeleteObject(font_);
        if (dc_) DeleteDC(dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;

    // Null unless the font was really selected, so this one test covers a failed context, font or
    // selection.
    HDC Get() const { return previous_ && previous_ != HGDI_ERROR ? dc_ : nullptr; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

bool HasGlyph(HDC dc, uint32_t codePoint) {
    // The lookup takes one UTF-16 unit, so a code point needing a surrogate pair cannot be asked
    // for.
    if (codePoint == 0 || codePoint > 0xFFFF) return false;
    const wchar_t text = static_cast<wchar_t>(codePoint);
    WORD index = 0;
    // With this flag a missing glyph comes back as 0xFFFF rather than as the font's default glyph.
    return GetGlyphIndicesW(dc, &text, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
           index != 0xFFFF;
}

}  // namespace

sys::GlyphSet GdiGlyphRasteriser::Rasterise(const std::string& face, int cellHeight, int first,
                                            int count) {
    sys::GlyphSet set;
    // Zero would let GDI pick a height, and a negative one would mean the character height instead
    // of the cell.
    FontDc font(face, cellHeight > 0 ? cellHeight : 1);
    const HDC dc = font.Get();
    if (!dc) return set;
    TEXTMETRICW text{};
    if (!GetTextMetricsW(dc, &text)) return set;

    // Each FIXED is written fraction first, so {0, 1} is 1.0 and the matrix leaves outlines
    // unchanged.
    static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    int spaceAdvance = 0;
    if (GetGlyphOutlineW(dc, L' ', GGO_METRICS, &metrics, 0, nullptr, &kIdentity) != GDI_ERROR)
        spaceAdvance = metrics.gmCellIncX;
    set.metrics.ascent = text.tmAscent;
    set.metrics.descent = text.tmDescent;
    set.metrics.advance = spaceAdvance;

    std::vector<uint8_t> buffer;
    set.glyphs.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (int k = 0; k < count; ++k) {
        sys::GlyphBitmap& out = set.glyphs[static_cast<size_t>(k)];
        // A missing glyph still moves the pen, by the width of a space.
        out.advance = spaceAdvance;
        const uint32_t codePoint = sys::Cp1252ToUnicode(static_cast<uint8_t>(first + k));
        if (!HasGlyph(dc, codePoint)) continue;
        const UINT wide = codePoint;
        // Without a buffer the call returns the bytes needed and fills in the metrics.
        const DWORD size = GetGlyphOutlineW(dc, wide, GGO_BITMAP, &metrics, 0, nullptr, &kIdentity);
        if (size == GDI_ERROR) continue;
        out.advance = metrics.gmCellIncX;
        // A blank (the space) has no bitmap at all.
        if (size == 0) continue;
        buffer.assign(size, 0);
        if (GetGlyphOutlineW(dc, wide, GGO_BITMAP, &metrics, size, buffer.data(), &kIdentity) ==
            GDI_ERROR)
            continue;
        const int w = static_cast<int>(metrics.gmBlackBoxX);
        const int h = static_cast<int>(metrics.gmBlackBoxY);
        // GDI's rows run top first, each padded to 32 bits; GL wants the bottom row first
        // and bytes packed.
        const size_t pitch = static_cast<size_t>((w + 31) / 32) * 4;
        // A glyph 10 pixels wide has a pitch of 4 bytes in GDI's buffer but takes 2 bytes here.
        const int rowBytes = (w + 7) / 8;
        // Keeps the copy below inside the buffer. The advance set above stays.
        if (w <= 0 || h <= 0 || pitch * static_cast<size_t>(h) > buffer.size()) continue;
        out.bits.assign(static_cast<size_t>(rowBytes) * h, 0);
        for (int r = 0; r < h; ++r) {
            const uint8_t* in = &buffer[pitch * static_cast<size_t>(r)];
            uint8_t* row = &out.bits[static_cast<size_t>(h - 1 - r) * rowBytes];
            for (int b = 0; b < rowBytes; ++b) row[b] = in[b];
            // Clears the padding bits after the last pixel: for w = 10, 0xFF00 >> 2 is 0x3FC0,
            // whose low byte 0xC0 keeps two bits.
            if (w % 8) row[rowBytes - 1] &= static_cast<uint8_t>(0xFF00 >> (w % 8));
        }
        out.width = w;
        out.height = h;
        // GDI gives the box's top left corner relative to the pen, GL wants the pen relative to
        // the bottom left. A box 12 high whose top is 9 above the baseline has yOrigin 3.
        out.xOrigin = static_cast<float>(-metrics.gmptGlyphOrigin.x);
        out.yOrigin = static_cast<float>(h - metrics.gmptGlyphOrigin.y);
    }
    set.readable = true;
    return set;
}
