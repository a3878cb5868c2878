#pragma once

#include <string>
#include <vector>

#include "system/GlyphRasteriser.h"

// A font engine whose every glyph is a solid kWidth x kHeight block standing on the
// baseline; records what it was asked and installs itself while alive.
class FakeGlyphRasteriser final : public sys::GlyphRasteriser {
public:
    static constexpr int kWidth = 3;
    static constexpr int kHeight = 5;
    static constexpr int kAdvance = 7;

    struct Request {
        std::string face;
        int cellHeight = 0;
        int first = 0;
        int count = 0;
    };

    FakeGlyphRasteriser() : previous(&sys::GetGlyphRasteriser()) { sys::SetGlyphRasteriser(this); }
    ~FakeGlyphRasteriser() override { sys::SetGlyphRasteriser(previous); }

    sys::GlyphSet Rasterise(const std::string& face, int cellHeight, int first,
                            int count) override {
        requests.push_back({face, cellHeight, first, count});
        sys::GlyphSet set;
        set.readable = true;
        set.metrics = {kHeight, 0, kAdvance};
        sys::GlyphBitmap block;
        block.width = kWidth;
        block.height = kHeight;
        block.advance = kAdvance;
        block.bits.assign(kHeight, static_cast<uint8_t>(0xFF00 >> kWidth));
        set.glyphs.assign(static_cast<size_t>(count), block);
        return set;
    }

    std::vector<Request> requests;

private:
    sys::GlyphRasteriser* previous;
};
