#pragma once

#include <memory>
#include <string>

#include "tools/artwork/Raster.h"

namespace art {

// A font face found through fontconfig, rendered with FreeType's greyscale rasteriser.
class Font {
public:
    // pattern: a fontconfig name such as "Liberation Sans:bold". Throws std::runtime_error
    // when nothing can be opened: the build must not go on with missing lettering.
    explicit Font(const std::string& pattern);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Metrics {
        int width;    // advance of the whole string
        int ascent;   // pixels above the baseline
        int descent;  // pixels below the baseline (positive)
    };
    Metrics Measure(const std::string& utf8, int pixelSize);
    // Coverage of the string with its baseline at `ascent` and origin at x = pad, with
    // `pad` blank pixels on every side (room for blurred shadows).
    Mask Render(const std::string& utf8, int pixelSize, int pad = 0);
    // Pixels from the mask's top to the baseline for Render with the same arguments.
    int Baseline(const std::string& utf8, int pixelSize, int pad = 0);

    const std::string& File() const { return file_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
};

// Draws text with its baseline at y and left edge at x.
void DrawText(Canvas& c, Font& font, const std::string& utf8, int pixelSize, int x, int y,
              Rgb colour, float opacity = 1);

}  // namespace art
