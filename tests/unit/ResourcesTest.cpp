/*
 * Checks the pictures, the window outline and the icons built into the program against the dialog
 * layout and against a fresh run of the artwork tool. Bitmap and Bgra look a resource up by id, At
 * turns stored bytes into colours as seen, and the mean functions reduce whole pictures to one
 * number that can be compared. The tests only read the built-in data, so their order doesn't
 * matter. The last one also starts a separate process and writes to a temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceIndex.h"
#include "system/Resources.h"

namespace {

struct Pixel {
    int r, g, b;
    bool Black() const { return r == 0 && g == 0 && b == 0; }
    int Sum() const { return r + g + b; }
};

// Puts a little-endian number together byte by byte, so neither the alignment of p nor the byte
// order of the machine matters. The top byte is shifted as unsigned, because 128 or more shifted
// left by 24 doesn't fit an int. The bytes 28 00 00 00 in hex give 40.
int32_t Read32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// Pixel (x, y) counted from the top-left, as the picture is seen.
Pixel At(const sys::BitmapResource& b, int x, int y) {
    // Rows are stored bottom first, so y = 0 of a picture 64 high is stored row 63, and each pixel
    // is blue, green, red. The step of 3 bytes fits only 24-bit bitmaps, and x and y must lie
    // inside the picture.
    const uint8_t* p = b.Pixels() + static_cast<size_t>(b.height - 1 - y) * b.RowStride() + x * 3;
    return {p[2], p[1], p[0]};
}

// Throws on an unknown id, so the test fails with that id in the message instead of reading
// through a null pointer.
const sys::BitmapResource& Bitmap(int id) {
    const sys::BitmapResource* b = sys::GetResources().FindBitmap(id);
    if (!b) throw std::runtime_error("missing bitmap " + std::to_string(id));
    return *b;
}

struct Expected {
    int id, width, height;
};

// Texture bitmaps and the dialog's pictures with their sizes; faces sized to their
// controls (OK and Checker 1 as the dialog was designed, one size larger).
const Expected kBitmaps[] = {
    {132, 128, 128},
    {153, 64, 64},
    {165, 256, 256},
    {167, 256, 256},
    {177, 64, 64},
    {180, 64, 64},
    {189, 256, 256},
    {190, 256, 256},
    {182, 640, 480},
    {260, 350, 283},
    // Solid
    {243, 36, 39},
    {250, 36, 39},
    {244, 36, 39},
    {249, 36, 39},
    // Wireframe
    {251, 50, 52},
    {254, 50, 52},
    {255, 50, 52},
    {227, 50, 52},
    // Texture
    {248, 33, 34},
    {247, 33, 34},
    {246, 33, 34},
    {245, 33, 34},
    // Luxo Jr.
    {239, 48, 49},
    {241, 48, 49},
    {240, 48, 49},
    {242, 48, 49},
    // Wood
    {207, 33, 34},
    {210, 33, 34},
    {208, 33, 34},
    {209, 33, 34},
    // Marble
    {222, 41, 41},
    {218, 41, 41},
    {223, 41, 41},
    {225, 41, 41},
    // Checker 2
    {224, 42, 41},
    {220, 42, 41},
    {219, 42, 41},
    {221, 42, 41},
    // Checker 1
    {253, 42, 43},
    {229, 42, 43},
    {228, 42, 43},
    {230, 42, 43},
    // Show Fps, Verbose Startup, Particle Ball Interaction, All Monitors
    {268, 17, 15},
    {263, 17, 15},
    {262, 17, 15},
    {264, 17, 15},
    {265, 17, 15},
    {267, 17, 15},
    {266, 17, 15},
    {261, 17, 15},
    {269, 17, 16},
    {271, 17, 16},
    {270, 17, 16},
    {272, 17, 16},
    {273, 17, 16},
    {275, 17, 16},
    {274, 17, 16},
    {276, 17, 16},
    // Cancel, OK, About, first and second colour
    {203, 50, 46},
    {201, 50, 46},
    {211, 50, 46},
    {216, 76, 77},
    {212, 76, 77},
    {215, 76, 77},
    {213, 48, 44},
    {214, 48, 44},
    {217, 48, 44},
    {235, 17, 16},
    {237, 17, 16},
    {236, 17, 16},
    {231, 17, 16},
    {233, 17, 16},
    {232, 17, 16},
};

TEST(ResourcesTest, EveryBitmapIsAPlain24BitDibOfItsSize) {
    for (const Expected& e : kBitmaps) {
        SCOPED_TRACE(e.id);
        const sys::BitmapResource* b = sys::GetResources().FindBitmap(e.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->width, e.width);
        EXPECT_EQ(b->height, e.height);
        EXPECT_EQ(b->bitsPerPixel, 24);
        ASSERT_GE(b->size, 40u);
        EXPECT_EQ(Read32(b->data), 40);
        EXPECT_EQ(Read32(b->data + 4), e.width);
        EXPECT_EQ(Read32(b->data + 8), e.height);  // positive: bottom row first
        EXPECT_EQ(b->data[12] | (b->data[13] << 8), 1);
        EXPECT_EQ(b->data[14] | (b->data[15] << 8), 24);
        EXPECT_EQ(Read32(b->data + 16), 0);
        // Nothing may follow the pixels: a 36 x 39 face has rows of 108 bytes, so it takes 40 +
        // 108 * 39 = 4252 bytes.
        EXPECT_EQ(b->size, 40u + static_cast<size_t>(b->RowStride()) * e.height);
    }
}

TEST(ResourcesTest, RowStrideOfAHugeWidthDoesNotOverflow) {
    sys::BitmapResource b;
    b.width = 100000000;
    // A row counted in bits, 100000000 * 24 = 2400000000, would no longer fit an int, though the
    // result in bytes does.
    EXPECT_EQ(b.RowStride(), 300000000);
    b.width = 2147483647;
    b.bitsPerPixel = 32;
    // Here the byte count itself, 8589934588, needs 64 bits.
    EXPECT_EQ(b.RowStride(), int64_t{2147483647} * 4);
}

TEST(ResourcesTest, TexturesAreUnpaddedPowerOfTwoSquares) {
    for (int id : {res::kFlare, res::kGlow, res::kFloorTop, res::kFloorSide, res::kLuxo,
                   res::kSpark, res::kLogoMask, res::kLogo}) {
        SCOPED_TRACE(id);
        const auto& b = Bitmap(id);
        EXPECT_TRUE(b.width == 64 || b.width == 128 || b.width == 256);
        // Rows of a DIB are padded to a multiple of 4 bytes; at these widths 3 * width already is
        // one, such as 3 * 64 = 192.
        EXPECT_EQ(b.RowStride(), 3 * b.width);
    }
}

// Additive blending leaves the background unchanged where the sprite is black, so a border that
// isn't black would show as a square outline.
TEST(ResourcesTest, AdditiveSpritesFadeToBlackAtTheirBorders) {
    for (int id : {res::kFlare, res::kGlow, res::kSpark}) {
        SCOPED_TRACE(id);
        const auto& b = Bitmap(id);
        // The index walks all four edges at once, as column and as row, which relies on the
        // sprites being square.
        for (int i = 0; i < b.width; ++i) {
            EXPECT_TRUE(At(b, i, 0).Black());
            EXPECT_TRUE(At(b, i, b.height - 1).Black());
            EXPECT_TRUE(At(b, 0, i).Black());
            EXPECT_TRUE(At(b, b.width - 1, i).Black());
        }
        EXPECT_GT(At(b, b.width / 2, b.height / 2).Sum(), 700);
    }
}

TEST(ResourcesTest, LogoMaskMatchesTheLogo) {
    const auto& logo = Bitmap(res::kLogo);
    const auto& mask = Bitmap(res::kLogoMask);
    int inkPixels = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const Pixel l = At(logo, x, y), m = At(mask, x, y);
            // Black outside the oval and its glow in both pictures, at the same pixels.
            ASSERT_EQ(l.Black(), m.Black()) << x << "," << y;
            // The mask is grey.
            ASSERT_TRUE(m.r == m.g && m.g == m.b) << x << "," << y;
            // Dark-blue lettering in the logo is dark in the mask.
            if (l.b > l.r + 80 && l.Sum() < 300) {
                ++inkPixels;
                EXPECT_LT(m.r, 100) << x << "," << y;
            }
        }
    // Without this count a logo that had lost its lettering would pass, since the check on the
    // mask would never run.
    EXPECT_GT(inkPixels, 500);
    EXPECT_TRUE(At(logo, 0, 0).Black());
    EXPECT_TRUE(At(logo, 255, 255).Black());
    // Bright inside the oval, beside the lettering.
    for (auto [x, y] : {std::pair{24, 128}, {128, 70}, {200, 170}, {128, 190}}) {
        EXPECT_GT(At(mask, x, y).r, 240) << x << "," << y;
        EXPECT_GT(At(logo, x, y).r, 150) << x << "," << y;  // golden
    }
}

// Right and bottom are exclusive, so r - l is the width, and two rectangles touch when the r of
// one equals the l of the other.
struct Rect {
    int l, t, r, b;
};

// Reads a region laid out like the Windows RGNDATA: a 32-byte header with the count at offset 8,
// then 16 bytes for each rectangle. Three rectangles therefore take (3 + 2) * 16 = 80 bytes.
// ASSERT macros need a void function, so a wrong size returns an empty list here and the caller
// asserts on that.
std::vector<Rect> ParseRegion(const sys::RawResource& raw) {
    std::vector<Rect> rects;
    EXPECT_GE(raw.size, 32u);
    if (raw.size < 32) return rects;
    const uint8_t* d = raw.data;
    EXPECT_EQ(Read32(d), 32);
    EXPECT_EQ(Read32(d + 4), 1);
    const int n = Read32(d + 8);
    EXPECT_GT(n, 0);
    EXPECT_EQ(Read32(d + 12), n * 16);
    EXPECT_EQ(raw.size, static_cast<size_t>(n + 2) * 16);
    if (raw.size != static_cast<size_t>(n + 2) * 16) return rects;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = d + 32 + 16 * i;
        rects.push_back({Read32(p), Read32(p + 4), Read32(p + 8), Read32(p + 12)});
    }
    return rects;
}

TEST(ResourcesTest, RegionIsBandedAndOutlinesTheSkin) {
    const sys::RawResource raw = sys::GetResources().FindCustom("RGN", "BACKGROUND");
    ASSERT_NE(raw.data, nullptr);
    const std::vector<Rect> rects = ParseRegion(raw);
    ASSERT_FALSE(rects.empty());

    constexpr int kW = layout::kSkinWidth, kH = layout::kSkinHeight;
    // Starts inside out, so the first rectangle replaces all four sides through min and max.
    Rect box{kW, kH, 0, 0};
    std::vector<bool> covered(static_cast<size_t>(kW) * kH, false);
    for (size_t i = 0; i < rects.size(); ++i) {
        const Rect& r = rects[i];
        ASSERT_LT(r.l, r.r);
        ASSERT_LT(r.t, r.b);
        ASSERT_GE(r.l, 0);
        ASSERT_GE(r.t, 0);
        ASSERT_LE(r.r, kW);
        ASSERT_LE(r.b, kH);
        if (i > 0) {
            const Rect& p = rects[i - 1];
            if (p.t == r.t) {
                // Same band: same bottom, left to right, not touching.
                EXPECT_EQ(p.b, r.b) << i;
                // Right edges are exclusive, so equal values would mean two neighbours that could
                // be one rectangle.
                EXPECT_LT(p.r, r.l) << i;
            } else {
                // A later band starts below the previous one.
                EXPECT_GE(r.t, p.b) << i;
            }
        }
        box = {std::min(box.l, r.l), std::min(box.t, r.t), std::max(box.r, r.r),
               std::max(box.b, r.b)};
        for (int y = r.t; y < r.b; ++y)
            for (int x = r.l; x < r.r; ++x) covered[static_cast<size_t>(y) * kW + x] = true;
    }
    const uint8_t* d = raw.data;
    EXPECT_EQ(Read32(d + 16), box.l);
    EXPECT_EQ(Read32(d + 20), box.t);
    EXPECT_EQ(Read32(d + 24), box.r);
    EXPECT_EQ(Read32(d + 28), box.b);

    const auto& skin = Bitmap(res::kSkin);
    int inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool c = covered[static_cast<size_t>(y) * kW + x];
            inside += c;
            // Checked one way only: black pixels may lie inside the outline, but a coloured one
            // outside it would be cut off.
            if (!At(skin, x, y).Black()) {
                ASSERT_TRUE(c) << "skin pixel outside the outline " << x << "," << y;
            }
        }
    for (auto [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}}) {
        EXPECT_TRUE(At(skin, x, y).Black());
        EXPECT_FALSE(covered[static_cast<size_t>(y) * kW + x]);
    }
    EXPECT_GT(inside, kW * kH * 8 / 10);

    // Every control sits on the slab.
    for (const layout::Control& c : layout::kConfigControls) {
        if (c.kind == layout::ControlKind::Picture) continue;
        SCOPED_TRACE(c.id);
        const layout::PixelRect r = layout::ToPixels(c);
        // A combo box is judged by the 22 pixels from its top, not by its height in the layout.
        const int h = c.kind == layout::ControlKind::ComboBox ? 22 : r.h;
        // Probes the centre and the middle of each side; the - 1 keeps the right and bottom probes
        // on the last pixel of the control. Its corners aren't probed.
        for (auto [x, y] : {std::pair{r.x + r.w / 2, r.y + h / 2},
                            {r.x, r.y + h / 2},
                            {r.x + r.w - 1, r.y + h / 2},
                            {r.x + r.w / 2, r.y},
                            {r.x + r.w / 2, r.y + h - 1}})
            EXPECT_TRUE(covered[static_cast<size_t>(y) * kW + x]) << x << "," << y;
    }
}

struct FaceSet {
    int control;
    int normal, hover;  // of the state that is compared
    int other;          // off normal for switches, pressed for fixed buttons
};

const FaceSet kSwitchFaces[] = {
    {1025, 243, 244, 250}, {1026, 251, 255, 254}, {1027, 248, 246, 247}, {1028, 239, 240, 241},
    {1046, 207, 208, 210}, {1045, 222, 223, 218}, {1032, 224, 219, 220}, {1031, 253, 228, 229},
};

// Averages over the pixels the sum of the three channel differences, from 0 for equal pictures to
// 765. If each channel is off by 1, the result is 3. The loops follow the size of a, so b must be
// at least as large.
double MeanDifference(const sys::BitmapResource& a, const sys::BitmapResource& b) {
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Pixel p = At(a, x, y), q = At(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (a.width * a.height);
}

// Compares the face with the part of the skin it covers: pixel (x, y) of the face against (r.x +
// x, r.y + y) of the skin. A low value means that the face blends into the slab. Face and skin
// must both reach as far as r.
double MeanDifferenceFromSkin(const sys::BitmapResource& face, const layout::PixelRect& r) {
    const auto& skin = Bitmap(res::kSkin);
    double sum = 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const Pixel p = At(face, x, y), q = At(skin, r.x + x, r.y + y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (r.w * r.h);
}

double MeanSum(const sys::BitmapResource& b) {
    double sum = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) sum += At(b, x, y).Sum();
    return sum / (b.width * b.height);
}

TEST(ResourcesTest, FacesSitOnTheSkinAndShowTheirState) {
    const auto& skin = Bitmap(res::kSkin);
    // The corner of a face must carry exactly the skin colour beneath it, otherwise the picture's
    // rectangle would show around the button. The result of FindControl is dereferenced at once,
    // so the control has to be in the layout.
    auto checkCorner = [&](int id, int control) {
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(control));
        const Pixel f = At(Bitmap(id), 0, 0), s = At(skin, r.x, r.y);
        EXPECT_EQ(f.r, s.r) << id;
        EXPECT_EQ(f.g, s.g) << id;
        EXPECT_EQ(f.b, s.b) << id;
    };
    for (const FaceSet& f : kSwitchFaces) {
        SCOPED_TRACE(f.control);
        const layout::PixelRect r = layout::ToPixels(*layout::FindControl(f.control));
        for (int id : {f.normal, f.hover, f.other}) checkCorner(id, f.control);
        // Off is the same ball dulled into the slab; hover brightens.
        EXPECT_GT(MeanDifferenceFromSkin(Bitmap(f.normal), r),
                  MeanDifferenceFromSkin(Bitmap(f.other), r) + 5);
        EXPECT_GT(MeanSum(Bitmap(f.hover)), MeanSum(Bitmap(f.normal)) + 5);
    }
    // Small switches: a green dot when on, an orange one when off.
    for (auto [control, on, off] :
         {std::tuple{1008, 268, 263}, {1044, 265, 267}, {1060, 269, 271}, {1061, 273, 275}}) {
        SCOPED_TRACE(control);
        checkCorner(on, control);
        checkCorner(off, control);
        // These faces are 17 pixels wide, so column 8 is the middle one and lands on the dot.
        const Pixel g = At(Bitmap(on), 8, 8), o = At(Bitmap(off), 8, 8);
        EXPECT_GT(g.g, g.r + 60);
        EXPECT_GT(o.r, o.b + 60);
        EXPECT_GE(o.r, o.g);
    }
    // Fixed buttons: pressed darker, hover brighter than normal.
    const FaceSet kButtons[] = {{2, 203, 211, 201},
                                {1, 216, 215, 212},
                                {57664, 213, 217, 214},
                                {1042, 235, 236, 237},
                                {1041, 231, 232, 233}};
    for (const FaceSet& f : kButtons) {
        SCOPED_TRACE(f.control);
        for (int id : {f.normal, f.hover, f.other}) checkCorner(id, f.control);
        EXPECT_GT(MeanSum(Bitmap(f.hover)), MeanSum(Bitmap(f.normal)) + 3);
        EXPECT_LT(MeanSum(Bitmap(f.other)), MeanSum(Bitmap(f.normal)) - 3);
        EXPECT_GT(MeanDifference(Bitmap(f.other), Bitmap(f.normal)), 3);
    }
}

const sys::BitmapResource& Bgra(bool cursor, int id) {
    const sys::BitmapResource* b =
        cursor ? sys::GetResources().FindCursor(id) : sys::GetResources().FindIcon(id);
    if (!b) throw std::runtime_error("missing icon or cursor " + std::to_string(id));
    return *b;
}

TEST(ResourcesTest, IconAndCursorAre32BitBgra) {
    const auto& cursor = Bgra(true, res::kCursor);
    const auto& icon = Bgra(false, res::kIcon);
    for (const auto* b : {&cursor, &icon}) {
        EXPECT_EQ(b->width, 32);
        EXPECT_EQ(b->height, 32);
        EXPECT_EQ(b->bitsPerPixel, 32);
        // This is the plain height, not the doubled one of Windows icon resources, which count a
        // mask along with the picture.
        EXPECT_EQ(Read32(b->data + 8), 32);
        EXPECT_EQ(b->data[14], 32);
        ASSERT_EQ(b->size, 40u + 32 * 32 * 4);
    }
    // Byte 3 of each pixel is its alpha; zero everywhere makes the cursor invisible.
    for (int i = 0; i < 32 * 32; ++i) ASSERT_EQ(cursor.Pixels()[4 * i + 3], 0) << i;
    int opaque = 0;
    for (int i = 0; i < 32 * 32; ++i) opaque += icon.Pixels()[4 * i + 3] == 255;
    EXPECT_GT(opaque, 300);
    EXPECT_EQ(icon.Pixels()[3], 0);  // a corner stays clear
}

TEST(ResourcesTest, BlobEntriesAreAligned) {
    for (size_t i = 0; i < resources::kResourceCount; ++i) {
        const auto& e = resources::kResourceIndex[i];
        EXPECT_EQ(e.offset % 16, 0u) << i;
        // The two symbols mark the start and the end of the blob, so their difference is its size
        // and no entry may reach past it.
        EXPECT_LE(e.offset + e.size,
                  static_cast<size_t>(quorvane_resource_blob_end - quorvane_resource_blob));
    }
}

// A file that can't be opened gives an empty vector, which the size check on the blob then
// catches.
std::vector<char> Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ResourcesTest, GenerationIsDeterministic) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that overlap in time out of each other's directories.
    const fs::path base =
        fs::temp_directory_path() / ("quorvane_artwork_" + std::to_string(::getpid()));
    std::vector<std::vector<char>> blobs, indexes;
    for (const char* run : {"a", "b"}) {
        const fs::path dir = base / run;
        fs::create_directories(dir);
        const std::string cmd = std::string("\"") + QUORVANE_ARTWORK_TOOL + "\" \"" + dir.string() +
                                "\" --source \"" + QUORVANE_SOURCE_DIR + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        blobs.push_back(Slurp(dir / "resources.blob"));
        indexes.push_back(Slurp(dir / "ResourceIndex.cpp"));
    }
    // Both runs are in memory by now, so the files can go before the comparisons, which may end
    // the test early.
    fs::remove_all(base);
    ASSERT_GT(blobs[0].size(), 100000u);
    EXPECT_TRUE(blobs[0] == blobs[1]);
    EXPECT_TRUE(indexes[0] == indexes[1]);
    // The same bytes as the ones built into this program.
    const size_t linked = static_cast<size_t>(quorvane_resource_blob_end - quorvane_resource_blob);
    // The memcmp below reads this many bytes from both sides, so the sizes must agree first.
    ASSERT_EQ(blobs[0].size(), linked);
    EXPECT_EQ(std::memcmp(blobs[0].data(), quorvane_resource_blob, linked), 0);
}

}  // namespace
