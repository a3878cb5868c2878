// The bitmap loaders (texture, texture with a mask, dialog image) on bitmaps whose
// sizes and bytes need not agree.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/qt/BitmapImage.h"
#include "platform/egl/EglSurface.h"
#include "render/Texture.h"
#include "system/Resources.h"

namespace {

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "bitmap fuzz: %s\n", what);
    std::abort();
}

// Serves the two bitmaps as ids 1 and 2 and null for every other id. The pointers it hands out
// point into this object, so they are good only while it lives.
class TwoBitmaps final : public sys::Resources {
public:
    sys::BitmapResource colour, mask;
    const sys::BitmapResource* FindBitmap(int id) const override {
        return id == 1 ? &colour : id == 2 ? &mask : nullptr;
    }
    const sys::BitmapResource* FindIcon(int) const override { return nullptr; }
    const sys::BitmapResource* FindCursor(int) const override { return nullptr; }
    sys::RawResource FindCustom(const std::string&, const std::string&) const override {
        return {};
    }
};

// Copied raw from the front of the input. The fields take 18 bytes, which four-byte alignment pads
// to 20, so shorter inputs are skipped.
struct Header {
    int32_t width1, height1, width2, height2;
    uint8_t bits1;
    uint8_t split;  // share of the bytes that belongs to the colour bitmap, of 255
};

// The statics make one context, on the first input, and it serves all later ones.
EglSurface& Context() {
    static EglSurface surface(16, 16);
    static const bool bound = surface.CreateAndBind();
    Require(bound, "no offscreen context");
    return surface;
}

// Runs after failed loads too, so that textures do not pile up from input to input.
void Drop(Texture& texture) {
    if (texture.name) glDeleteTextures(1, &texture.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Context();
    Header h{};
    if (size < sizeof h) return 0;
    std::memcpy(&h, data, sizeof h);
    data += sizeof h;
    size -= sizeof h;
    // At most `size`, so `size - first` cannot wrap: 100 bytes with a split of 51 give 20 to the
    // colour bitmap and 80 to the mask.
    const size_t first = size * h.split / 255;

    TwoBitmaps resources;
    resources.colour = {h.width1, h.height1, h.bits1 & 1 ? 32 : 24, data, first};
    resources.mask = {h.width2, h.height2, 24, data + first, size - first};
    sys::SetResources(&resources);

    Texture plain;
    if (plain.LoadBitmap(1))
        Require(plain.width == h.width1 && plain.height == h.height1 && plain.name != 0,
                "a loaded texture has another size");
    Drop(plain);
    Texture masked;
    // The result must have the mask's size, not the colour bitmap's.
    if (masked.LoadBitmapWithAlpha(1, 2))
        Require(masked.width == h.width2 && masked.height == h.height2,
                "a masked texture has another size");
    Drop(masked);
    Require(glGetError() == GL_NO_ERROR, "a loader left a GL error");

    const QImage image = ImageFromBitmap(resources.colour);
    if (!image.isNull())
        Require(image.width() == h.width1 && image.height() == h.height1,
                "an image has another size");
    // `resources` is a local, so its address is withdrawn before it goes out of scope.
    sys::SetResources(nullptr);
    return 0;
}
