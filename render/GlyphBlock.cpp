#include "render/GlyphBlock.h"

#include "render/GLHeaders.h"

uint32_t Cp1252ToUnicode(uint8_t code) {
    static constexpr uint16_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (code >= 0x80 && code < 0xA0) return kHigh[code - 0x80];
    return code;
}

void CompileGlyphLists(const GlyphSet& glyphs, int listBase) {
    if (!glyphs.readable) return;
    // glBitmap copies its rows into the list under the unpack state of the moment.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    // Mesa fails to record an empty bitmap (out of memory); one clear bit draws nothing too.
    static const GLubyte kClearBit[4] = {0, 0, 0, 0};
    int list = listBase;
    for (const GlyphBitmap& glyph : glyphs.glyphs) {
        glNewList(list++, GL_COMPILE);
        if (glyph.width == 0)
            glBitmap(1, 1, 0, 0, static_cast<GLfloat>(glyph.advance), 0, kClearBit);
        else
            glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin,
                     static_cast<GLfloat>(glyph.advance), 0, glyph.bits.data());
        glEndList();
    }
    glPopClientAttrib();
}

bool BuildGlyphBlock(const std::string& face, int cellHeight, int first, int count, int listBase,
                     GlyphMetrics* metrics) {
    const GlyphSet glyphs = RasteriseFace(face, cellHeight, first, count);
    if (!glyphs.readable) return false;
    CompileGlyphLists(glyphs, listBase);
    if (metrics) *metrics = glyphs.metrics;
    return true;
}
