#include "render/ConsoleText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/GLHeaders.h"
#include "render/GlyphBlock.h"

ConsoleText::ConsoleText(const std::string& face, int cellHeight) {
    // A face that cannot be had leaves the block empty: every print then calls lists that
    // do not exist and draws nothing.
    BuildGlyphBlock(face, cellHeight, kFirstChar, kCharCount, listBase);
}

ConsoleText::ConsoleText(const sys::GlyphSet& glyphs) { CompileGlyphLists(glyphs, listBase); }

ConsoleText::~ConsoleText() { glDeleteLists(kListBase, kCharCount); }

void ConsoleText::SetPosition(float x, float y) {
    rasterX = x;
    rasterY = y;
}

void ConsoleText::SetColor(int r, int g, int b) {
    red = r;
    green = g;
    blue = b;
}

void ConsoleText::Print(const char* format, ...) {
    if (!format) return;
    char line[256];
    va_list args;
    va_start(args, format);
    // vsnprintf stops at 255 characters and always terminates.
    const int written = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (written < 0) line[0] = '\0';
    const GLsizei length = static_cast<GLsizei>(std::strlen(line));

    glPushAttrib(GL_LIST_BIT);
    glColor3f(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
              static_cast<float>(blue) / 255.0f);
    glRasterPos2f(rasterX, rasterY);
    glListBase(listBase - kFirstChar);
    glCallLists(length, GL_UNSIGNED_BYTE, line);
    glPopAttrib();
    glFlush();
}
