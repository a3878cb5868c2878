/*
 * Feeds hand-made bitmaps to the texture loader and reads the result back from GL to check pixels,
 * sizes and refusals. Dib builds the bytes of a stored picture, FakeResources hands them out by
 * id, and the fixture installs it and supplies the GL context. A test registers the addresses of
 * its local Dibs before it loads, so these must outlive the loads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "render/GLHeaders.h"
#include "render/Texture.h"
#include "system/Resources.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/gl/TextureConventions.h"

namespace {

// A 24-bit DIB as stored: 40-byte header, rows bottom first, BGR, padded to 4 bytes.
struct Dib {
    std::vector<uint8_t> bytes;
    // Points into bytes and owns nothing: a copied Dib would still refer to the bytes of the one
    // it came from.
    sys::BitmapResource resource;

    // pixel (x, y) with y counted from the bottom row, as red, green, blue.
    template <class Fn>
    Dib(int w, int h, Fn rgbAt) {
        resource.width = w;
        resource.height = h;
        resource.bitsPerPixel = 24;
        const int stride = resource.RowStride();
        // Only the size field and the pixels are written over this, so the other 36 header bytes
        // stay garbage too and the loader has to take the dimensions from the resource.
        bytes.assign(40 + static_cast<size_t>(stride) * h, 0xEE);  // padding is garbage
        const uint32_t header = 40;
        std::memcpy(bytes.data(), &header, 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto [r, g, b] = rgbAt(x, y);
                // Width 5 has a stride of 16, so pixel (2, 1) starts at 40 + 16 + 6 = 62.
                uint8_t* p = &bytes[40 + static_cast<size_t>(y) * stride + x * 3];
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
        resource.data = bytes.data();
        resource.size = bytes.size();
    }
};

struct Rgb {
    uint8_t r, g, b;
};

class FakeResources final : public sys::Resources {
public:
    std::map<int, const Dib*> bitmaps;

    const sys::BitmapResource* FindBitmap(int id) const override {
        auto it = bitmaps.find(id);
        return it == bitmaps.end() ? nullptr : &it->second->resource;
    }
    const sys::BitmapResource* FindIcon(int) const override { return nullptr; }
    const sys::BitmapResource* FindCursor(int) const override { return nullptr; }
    sys::RawResource FindCustom(const std::string&, const std::string&) const override {
        return {};
    }
};

class TextureLoader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.CreateAndBind());
        sys::SetResources(&fake);
    }
    // The fake dies with the fixture, so it is taken out before that.
    void TearDown() override { sys::SetResources(nullptr); }

    // Level 0 of the bound texture, rows from t = 0 up.
    static std::vector<uint8_t> Texels(const Texture& t, GLenum format, int channels) {
        std::vector<uint8_t> out(static_cast<size_t>(t.width) * t.height * channels);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // Without this GL would pad rows to its default of 4: an RGB row 5 wide would take 16
        // bytes where out allows 15.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

    OffscreenSurface surface{8, 8};
    FakeResources fake;
};

// Red and blue differ at x = 0 (200 against 0) and green grows with y, so swapped channels or rows
// turned over show up. Up to 64 by 64 nothing wraps: the last pixel is (213, 189, 252).
Rgb Pattern(int x, int y) {
    return {static_cast<uint8_t>(200 + (x % 50)), static_cast<uint8_t>(y * 3),
            static_cast<uint8_t>(x * 4)};
}

}  // namespace

TEST_F(TextureLoader, KeepsRowOrderAndSwapsToRgb) {
    const Dib square(64, 64, Pattern);
    // Width 5 needs row padding; the loader must step by the stored stride.
    const Dib odd(5, 3, Pattern);
    fake.bitmaps = {{177, &square}, {300, &odd}};

    // The pixels must come out the same whichever unpack alignment the caller left set.
    for (int unpackAlignment : {4, 1}) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        for (int id : {177, 300}) {
            const Dib& dib = *fake.bitmaps[id];
            Texture t;
            ASSERT_TRUE(t.LoadBitmap(static_cast<uint16_t>(id)));
            EXPECT_NE(t.name, 0u);
            EXPECT_EQ(t.width, dib.resource.width);
            EXPECT_EQ(t.height, dib.resource.height);
            EXPECT_EQ(t.source, dib.bytes.data());
            const auto texels = Texels(t, GL_RGB, 3);
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x) {
                    const Rgb want = Pattern(x, y);
                    const uint8_t* got = &texels[(static_cast<size_t>(y) * t.width + x) * 3];
                    ASSERT_EQ(got[0], want.r) << id << ' ' << x << ' ' << y;
                    ASSERT_EQ(got[1], want.g) << id << ' ' << x << ' ' << y;
                    ASSERT_EQ(got[2], want.b) << id << ' ' << x << ' ' << y;
                }
            ExpectTextureConventions(t);
        }
    }
}

TEST_F(TextureLoader, AlphaIsTheMaskGreyLevel) {
    // Left column: mask (255, 255, 254) -> 254; right column: (1, 1, 0) -> 0;
    // bottom-left of row 1: (90, 91, 92) -> 91.
    const Dib colour(2, 2, [](int x, int y) {
        return Rgb{static_cast<uint8_t>(10 + x), static_cast<uint8_t>(20 + y), 30};
    });
    // The expected levels fit the mean of the channels rounded down: 764 / 3 = 254.67 gives 254, 2
    // / 3 gives 0 and 273 / 3 is 91.
    const Dib mask(2, 2, [](int x, int y) {
        if (y == 1 && x == 0) return Rgb{90, 91, 92};
        return x == 0 ? Rgb{255, 255, 254} : Rgb{1, 1, 0};
    });
    const Dib other(4, 2, Pattern);
    fake.bitmaps = {{190, &colour}, {189, &mask}, {191, &other}};

    Texture t;
    ASSERT_TRUE(t.LoadBitmapWithAlpha(190, 189));
    EXPECT_EQ(t.source, colour.bytes.data());
    const auto texels = Texels(t, GL_RGBA, 4);
    const uint8_t want[] = {10, 20, 30, 254, 11, 20, 30, 0, 10, 21, 30, 91, 11, 21, 30, 0};
    ASSERT_EQ(texels.size(), sizeof want);
    for (size_t i = 0; i < sizeof want; ++i) EXPECT_EQ(texels[i], want[i]) << i;
    ExpectTextureConventions(t);

    // Pictures of different sizes are refused rather than read out of bounds.
    Texture mismatched;
    EXPECT_FALSE(mismatched.LoadBitmapWithAlpha(191, 189));
    EXPECT_EQ(mismatched.name, 0u);
}

TEST_F(TextureLoader, MissingOrUnreadableResourcesFail) {
    const Dib present(4, 4, Pattern);
    Dib truncated(4, 4, Pattern);
    // Only the stated size shrinks, from 88 to 76; the bytes are all there, so it is the loader's
    // size check that has to refuse.
    truncated.resource.size -= truncated.resource.RowStride();  // one row short
    Dib deep(4, 4, Pattern);
    deep.resource.bitsPerPixel = 32;
    fake.bitmaps = {{165, &present}, {166, &truncated}, {168, &deep}};

    // This name stays taken, so on a GL that counts names upwards the next one is before + 1
    // unless a failed load has kept one.
    GLuint before = 0;
    glGenTextures(1, &before);
    struct Case {
        const char* what;
        bool (*load)(Texture&);
    } cases[] = {
        {"missing", [](Texture& t) { return t.LoadBitmap(999); }},
        {"truncated", [](Texture& t) { return t.LoadBitmap(166); }},
        {"32-bit", [](Texture& t) { return t.LoadBitmap(168); }},
        {"missing colour", [](Texture& t) { return t.LoadBitmapWithAlpha(999, 165); }},
        {"missing mask", [](Texture& t) { return t.LoadBitmapWithAlpha(165, 999); }},
    };
    for (const Case& c : cases) {
        Texture t;
        EXPECT_FALSE(c.load(t)) << c.what;
        EXPECT_EQ(t.name, 0u) << c.what;
        EXPECT_EQ(t.width, 0) << c.what;
    }
    // No name was taken on the way.
    GLuint after = 0;
    glGenTextures(1, &after);
    EXPECT_EQ(after, before + 1);
}

TEST_F(TextureLoader, CopiesShareTheNameAndOutliveTheOriginal) {
    const Dib dib(4, 4, Pattern);
    fake.bitmaps = {{153, &dib}};
    Texture copy;
    {
        Texture original;
        ASSERT_TRUE(original.LoadBitmap(153));
        copy = original;
    }
    // True only while the name has not been deleted, so the end of original must have left it to
    // copy.
    EXPECT_TRUE(glIsTexture(copy.name));
    const auto texels = Texels(copy, GL_RGB, 3);
    EXPECT_EQ(texels[0], Pattern(0, 0).r);
}
