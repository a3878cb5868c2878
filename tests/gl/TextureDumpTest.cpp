/*
 * Loads or bakes textures, reads each back from GL and writes it out as an image, then does the
 * same with a strip of console text. The test makes the offscreen surface first, since textures
 * need a current context, and passes each texture to Dump, which turns the rows over and decides
 * whether a second file with alpha is worth writing. The random colours come from one seeded
 * sequence, so the order of the draws decides them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/Random.h"
#include "common/Vec3.h"
#include "platform/png/PngWriter.h"
#include "render/ConsoleText.h"
#include "render/GLHeaders.h"
#include "render/Texture.h"
#include "resources/ResourceIds.h"
#include "system/Resources.h"
#include "tests/gl/OffscreenSurface.h"

// Not a check: writes every bitmap texture and every baked texture as PNG (texture row 0
// at the bottom, as it maps onto geometry) into $QUORVANE_DUMP_DIR so they can be looked at.
// Skipped unless that variable is set.

namespace {

bool Dump(const std::string& dir, const std::string& name, const Texture& t) {
    std::vector<uint8_t> texels(static_cast<size_t>(t.width) * t.height * 4);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    std::vector<uint8_t> rgba(texels.size()), rgb(static_cast<size_t>(t.width) * t.height * 3);
    const size_t row = static_cast<size_t>(t.width) * 4;
    // GL hands out the bottom row first and PNG starts at the top: with a height of 4, output row
    // 0 takes texel row 3.
    for (int y = 0; y < t.height; ++y)
        for (size_t k = 0; k < row; ++k) rgba[y * row + k] = texels[(t.height - 1 - y) * row + k];
    for (size_t p = 0; p < rgb.size() / 3; ++p)
        for (int c = 0; c < 3; ++c) rgb[p * 3 + c] = rgba[p * 4 + c];
    // Colour alone, and with alpha where it carries something.
    bool ok = WritePng(dir + "/" + name + ".png", t.width, t.height, rgb, 3);
    bool opaque = true;
    for (size_t p = 3; p < rgba.size() && opaque; p += 4) opaque = rgba[p] == 255;
    // WritePng stands before ok in the condition, so the second file is written even when the
    // first failed.
    if (!opaque) ok = WritePng(dir + "/" + name + "-rgba.png", t.width, t.height, rgba, 4) && ok;
    return ok;
}

}  // namespace

TEST(TextureDump, WritesEveryTextureAsPng) {
    const char* dir = std::getenv("QUORVANE_DUMP_DIR");
    // An empty value counts as unset.
    if (!dir || !*dir) GTEST_SKIP() << "QUORVANE_DUMP_DIR not set";
    OffscreenSurface surface(640, 96);
    ASSERT_TRUE(surface.CreateAndBind());

    sys::SetResources(nullptr);
    const int ids[] = {res::kFlare, res::kGlow,  res::kFloorTop, res::kFloorSide,
                       res::kLuxo,  res::kSpark, res::kLogoMask, res::kLogo};
    for (int id : ids) {
        Texture t;
        if (!t.LoadBitmap(static_cast<uint16_t>(id))) {
            // A missing bitmap is reported and passed over without failing the test.
            std::printf("bitmap %d: missing\n", id);
            continue;
        }
        EXPECT_TRUE(Dump(dir, "bitmap-" + std::to_string(id), t));
    }
    Texture logo;
    if (logo.LoadBitmapWithAlpha(res::kLogo, res::kLogoMask)) {
        EXPECT_TRUE(Dump(dir, "logo-with-mask", logo));
    }

    // The ball makers with colours drawn as a ball draws them, and the default sky.
    SeedRandom(2024);
    auto draw = [](float lo, float hi) {
        // Each variable is finished before the next one starts, so red, green and blue take their
        // numbers in a fixed order.
        const float r = RandomRange(lo, hi), g = RandomRange(lo, hi), b = RandomRange(lo, hi);
        return Vec3{r, g, b};
    };
    Texture marble, wood, checker1, checker2, sky, skyDetail2;
    const Vec3 m1 = draw(200, 255), m2 = draw(10, 55);
    marble.MakeMarble(m1, m2);
    wood.MakeWood();
    const Vec3 c1 = draw(50, 255), c2 = draw(50, 255);
    checker1.MakeChecker1(c1, c2);
    const Vec3 k1 = draw(200, 255), k2 = draw(10, 55);
    checker2.MakeChecker2(k1, k2);
    sky.MakeSky({250, 153, 22}, {60, 160, 240}, {0, 0, 0}, 1, 3, 6);
    skyDetail2.MakeSky({250, 153, 22}, {60, 160, 240}, {0, 0, 0}, 2, 3, 6);
    EXPECT_TRUE(Dump(dir, "baked-marble", marble));
    EXPECT_TRUE(Dump(dir, "baked-wood", wood));
    EXPECT_TRUE(Dump(dir, "baked-checker1", checker1));
    EXPECT_TRUE(Dump(dir, "baked-checker2", checker2));
    EXPECT_TRUE(Dump(dir, "baked-sky", sky));
    EXPECT_TRUE(Dump(dir, "baked-sky-detail2", skyDetail2));

    // A console sample in the start-up layout (identity matrices, NDC coordinates).
    glViewport(0, 0, 640, 96);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    {
        // Whole-number division comes first: 96 / 30 is 3, so the size is 18, not 19.2.
        ConsoleText console("Courier New", 96 / 30 * 6);
        // In these coordinates 0.5 lies 72 pixels above the bottom of the 96 and -0.5 lies 24.
        console.SetPosition(-1.0f, 0.5f);
        console.Print("Quorvane %s  %3.2f fps  %5.0f", "2.1", 59.94, 12345.0);
        console.SetColor(250, 153, 22);
        console.SetPosition(-1.0f, -0.5f);
        // The literal is cut after \xDF because a hex escape swallows every hex digit behind it
        // and would take the e along.
        console.Print(
            "Gr\xFC\xDF"
            "e \xC4\xD6\xDC \x80 \xA9 \xB0 [\xE4] {}~");
    }
    glFinish();
    EXPECT_TRUE(WritePng(std::string(dir) + "/console.png", 640, 96, surface.ReadPixels(), 4));
}
