#include "render/GlyphBlock.h"

#include "render/GLHeaders.h"
#include "system/GlyphRasteriser.h"

void CompileGlyphLists(const sys::GlyphSet& glyphs, int listBase) {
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
    for (const sys::GlyphBitmap& glyph : glyphs.glyphs) {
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
                     sys::GlyphMetrics* metrics) {
    const sys::GlyphSet glyphs =
        sys::GetGlyphRasteriser().Rasterise(face, cellHeight, first, count);
    if (!glyphs.readable) return false;
    CompileGlyphLists(glyphs, listBase);
    if (metrics) *metrics = glyphs.metrics;
    return true;
}
