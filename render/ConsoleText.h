#pragma once

#include <string>

namespace sys {
struct GlyphSet;
}

// Lines of bitmap-font text drawn at a raster position. Glyphs for the single-byte
// codes 32..227 live in display lists 1000..1195.
class ConsoleText {
public:
    static constexpr int kListBase = 1000;
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 196;

    // Requires a current GL context. cellHeight is the whole character cell in pixels.
    ConsoleText(const std::string& face, int cellHeight);
    // From glyphs already rasterised (see sys::GlyphRasteriser), for codes kFirstChar on.
    explicit ConsoleText(const sys::GlyphSet& glyphs);
    virtual ~ConsoleText();

    void SetPosition(float x, float y);
    void SetColor(int red, int green, int blue);
    // printf-style; the formatted line is cut at 255 bytes.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int listBase = kListBase;
    float rasterX = 0.0f;
    float rasterY = 0.0f;
    int red = 255;
    int green = 255;
    int blue = 255;
};
