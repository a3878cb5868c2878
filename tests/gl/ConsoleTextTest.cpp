/*
 * Prints text into a small offscreen surface and judges it by the lit pixels and by the GL state
 * left behind: raster position, current colour, list base and which display lists exist. A
 * character's list is 1000 + code - 32, so the console's block covers lists 1000 to 1195. Look()
 * sees everything drawn since the last Clear(), so tests clear between prints they want to tell
 * apart. Most tests use the platform's Courier New and compare with its measured metrics; the last
 * one installs a fake font with known glyph sizes, then none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/ConsoleText.h"
#include "render/GLHeaders.h"
#include "render/GlyphBlock.h"
#include "system/GlyphRasteriser.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeGlyphRasteriser.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 64;
constexpr int kCell = 20;

// Pixels lit by one print, in GL window coordinates (y up).
struct Ink {
    int count = 0;
    // The bounds start inside out, so the first lit pixel sets all four. With no ink they stay
    // that way.
    int left = kWidth, right = -1, bottom = kHeight, top = -1;
    // Stays true when nothing is lit, so it only says something together with a count above zero.
    bool allColour = true;
};

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.CreateAndBind());
        glViewport(0, 0, kWidth, kHeight);
        // With both matrices at identity, positions are plain device coordinates: window x is (x +
        // 1) * 160 and y is (y + 1) * 32, so (-0.5, 0) is pixel (80, 32).
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear();
    }

    // Look() takes any pixel that is not black for ink, so the background must be black and the
    // text must not be.
    static void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The picture so far, and where the ink is; every lit pixel must be colour (r, g, b).
    Ink Look(uint8_t r, uint8_t g, uint8_t b, std::vector<uint8_t>* keep = nullptr) {
        glFinish();
        const auto px = surface.ReadPixels();  // top row first
        Ink ink;
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &px[(static_cast<size_t>(row) * kWidth + x) * 4];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                // The picture comes top row first while GL counts from the bottom: row 0 is y 63,
                // row 31 is y 32.
                const int y = kHeight - 1 - row;
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::min(ink.bottom, y);
                ink.top = std::max(ink.top, y);
                if (p[0] != r || p[1] != g || p[2] != b) ink.allColour = false;
            }
        if (keep) *keep = px;
        return ink;
    }

    // Each glyph moves the raster position by its advance, so after a print this is where the line
    // ended, in window pixels.
    static float RasterX() {
        GLfloat pos[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
        return pos[0];
    }
    // While the raster position is invalid, GL ignores bitmaps and does not move it.
    static bool RasterValid() {
        GLint valid = 0;
        glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        return valid != 0;
    }

    OffscreenSurface surface{kWidth, kHeight};
};

}  // namespace

TEST_F(Console, FontFillsTheCellAndIsMonospaced) {
    // At cell 20 the expected advance is 20 * 0.6 / 1.1328 = 10.59, so 10 and 11 both pass; the
    // tolerance covers rounding to whole pixels.
    for (int cell : {12, 20, 25, 40}) {
        sys::GlyphMetrics m;
        ASSERT_TRUE(BuildGlyphBlock("Courier New", cell, 32, 196, 1000, &m));
        EXPECT_NEAR(m.ascent + m.descent, cell, 1) << cell;
        EXPECT_GT(m.ascent, m.descent);
        // Courier's advance is 0.6 em; the em is a little below the cell.
        EXPECT_NEAR(m.advance, cell * 0.6 / 1.1328, 1.0) << cell;
    }
}

TEST_F(Console, UnreadableFontBuildsNothing) {
    CompileGlyphLists(sys::GlyphSet{}, 1000);
    EXPECT_FALSE(glIsList(1000));
}

TEST_F(Console, Windows1252Mapping) {
    EXPECT_EQ(sys::Cp1252ToUnicode('A'), 0x41u);
    EXPECT_EQ(sys::Cp1252ToUnicode(0x80), 0x20ACu);  // euro
    // Windows-1252 leaves 0x81 undefined, and 0 reports that. From 0xA0 up its codes equal
    // Unicode, as 0xC4 shows.
    EXPECT_EQ(sys::Cp1252ToUnicode(0x81), 0u);
    EXPECT_EQ(sys::Cp1252ToUnicode(0x9F), 0x178u);
    EXPECT_EQ(sys::Cp1252ToUnicode(0xC4), 0xC4u);  // A umlaut
}

TEST_F(Console, GlyphSitsOnTheBaselineAtTheRasterPosition) {
    ConsoleText console("Courier New", kCell);
    // Both ends of the block exist and the names just outside, 999 and 1196, do not.
    EXPECT_TRUE(glIsList(1000));
    EXPECT_TRUE(glIsList(1195));
    EXPECT_FALSE(glIsList(1196));
    EXPECT_FALSE(glIsList(999));
    sys::GlyphMetrics m;
    // Builds a single glyph only to get the metrics, at list 2000 to stay clear of the console's
    // own block.
    BuildGlyphBlock("Courier New", kCell, 32, 1, 2000, &m);

    // NDC (-0.5, 0) is window (80, 32).
    console.SetPosition(-0.5f, 0.0f);
    console.SetColor(255, 128, 0);
    console.Print("H");
    Ink ink = Look(255, 128, 0);
    EXPECT_TRUE(ink.allColour);
    EXPECT_GT(ink.count, 20);
    EXPECT_EQ(ink.bottom, 32);  // no descender: the stems stand on the baseline
    EXPECT_GE(ink.left, 80);
    // The ink keeps within one advance, so neighbouring letters do not run into each other.
    EXPECT_LT(ink.right, 80 + m.advance);
    EXPECT_GT(ink.top, 32 + kCell / 3);
    EXPECT_LE(ink.top, 32 + m.ascent);
    EXPECT_FLOAT_EQ(RasterX(), 80.0f + m.advance);

    // A second print without a new position lands at the same place.
    Clear();
    console.Print("H");
    const Ink again = Look(255, 128, 0);
    EXPECT_EQ(again.left, ink.left);
    EXPECT_EQ(again.bottom, ink.bottom);

    // 'g' hangs below the baseline.
    Clear();
    console.Print("g");
    ink = Look(255, 128, 0);
    EXPECT_LT(ink.bottom, 32);
    EXPECT_GE(ink.bottom, 32 - m.descent);
}

TEST_F(Console, HighCodesInsideTheBlockDrawAndOutsideCloseUp) {
    ConsoleText console("Courier New", kCell);
    sys::GlyphMetrics m;
    BuildGlyphBlock("Courier New", kCell, 32, 1, 2000, &m);
    // The left edge is window x 0, so RasterX() is the sum of the advances.
    console.SetPosition(-1.0f, 0.0f);

    // Selects list 1000 + 196 - 32 = 1164. The byte has to be read as unsigned: as a signed char
    // it would be -60 and miss the block.
    console.Print("\xC4");  // A umlaut, code 196
    const Ink umlaut = Look(255, 255, 255);
    EXPECT_GT(umlaut.count, 20);
    EXPECT_FLOAT_EQ(RasterX(), static_cast<float>(m.advance));
    // Its dots rise above a plain A.
    Clear();
    console.Print("A");
    EXPECT_GT(umlaut.top, Look(255, 255, 255).top);

    // 228 and 252 (and control codes) select lists outside the block: nothing drawn,
    // no advance, the rest of the line closes up.
    std::vector<uint8_t> plain, mixed;
    Clear();
    console.Print("AB");
    Look(255, 255, 255, &plain);
    const float plainEnd = RasterX();
    Clear();
    // Codes 228, 252 and 10 select lists 1196, 1220 and 978. None of them exists, and GL skips
    // undefined lists without an error.
    console.Print(
        "A\xE4\xFC\n"
        "B");
    Look(255, 255, 255, &mixed);
    EXPECT_FLOAT_EQ(RasterX(), plainEnd);
    EXPECT_TRUE(plain == mixed);
}

TEST_F(Console, RasterOutsideTheViewDropsTheWholeLine) {
    ConsoleText console("Courier New", kCell);
    // Window x is -1.6. GL clips the raster position as a single point, so being outside makes it
    // invalid for the whole line, however far the text would reach.
    console.SetPosition(-1.01f, 0.0f);  // just left of the view; the text would reach in
    console.Print("HELLO WORLD");
    EXPECT_FALSE(RasterValid());
    EXPECT_EQ(Look(255, 255, 255).count, 0);
}

TEST_F(Console, ColourIsClampedAndLeftCurrent) {
    ConsoleText console("Courier New", kCell);
    console.SetPosition(-1.0f, 0.0f);
    console.SetColor(300, -20, 128);
    // An odd list base, set so that the check below can tell whether Print puts back the caller's
    // value or leaves its own.
    glListBase(7);
    console.Print("%s", "M");
    const Ink ink = Look(255, 0, 128);
    EXPECT_GT(ink.count, 20);
    EXPECT_TRUE(ink.allColour);
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    EXPECT_EQ(base, 7);  // restored
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[2], 128.0f / 255.0f);
}

TEST_F(Console, EmptyAndNullFormats) {
    ConsoleText console("Courier New", kCell);
    console.SetColor(0, 255, 0);
    console.SetPosition(0.5f, 0.5f);
    // Colour and raster position are set directly in GL, different from the console's own, so it
    // shows whether a print touched them.
    glColor3f(1, 0, 0);
    glRasterPos2f(-0.5f, -0.5f);

    const char* none = nullptr;
    console.Print(none, 1);
    GLfloat colour[4], pos[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);  // untouched
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 80.0f);

    const char* empty = "";
    // Unlike null, an empty string still applies the console's colour and position: green, and x
    // 0.5 at window 240. It only draws nothing.
    console.Print(empty);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f);
    EXPECT_EQ(colour[0], 0.0f);
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 240.0f);
    EXPECT_EQ(Look(0, 255, 0).count, 0);
}

TEST_F(Console, LongLinesAreCutAt255) {
    ConsoleText console("Courier New", kCell);
    sys::GlyphMetrics m;
    BuildGlyphBlock("Courier New", kCell, 32, 1, 2000, &m);
    console.SetPosition(-1.0f, 0.0f);
    const std::string longLine(300, 'W');
    console.Print("%s", longLine.c_str());
    // The line ends far outside the 320 pixel window, yet the raster position stays valid: only
    // setting it is clipped, not moving it by glyphs.
    EXPECT_FLOAT_EQ(RasterX(), 255.0f * m.advance);
    // Formatting that would grow past the buffer is cut the same way.
    console.Print("%s%s%d", longLine.c_str(), longLine.c_str(), 12345);
    // The text would be 300 + 300 + 5 = 605 characters. The print starts from x 0 again, so the
    // same 255 advances are expected.
    EXPECT_FLOAT_EQ(RasterX(), 255.0f * m.advance);
    EXPECT_GT(Look(255, 255, 255).count, 100);
}

TEST_F(Console, DestructorDeletesTheBlock) {
    {
        ConsoleText console("Courier New", kCell);
        EXPECT_TRUE(glIsList(1100));
    }
    EXPECT_FALSE(glIsList(1000));
    EXPECT_FALSE(glIsList(1195));
}

TEST_F(Console, BuildingTheBlockLeavesNoGLError) {
    // Empties the error flags first, as glGetError hands back one at a time; what is read at the
    // end then belongs to the block.
    while (glGetError() != GL_NO_ERROR) {
    }
    ConsoleText console("Courier New", kCell);
    // Lists for blanks and undefined codes must record cleanly too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The console draws what the installed font engine hands it; with none installed, nothing.
TEST_F(Console, DrawsTheInstalledRasterisersGlyphsElseNothing) {
    {
        // Has to be in place before the console is built, because the console asks for its glyphs
        // once, in its constructor.
        FakeGlyphRasteriser fake;
        ConsoleText console("Courier New", kCell);
        ASSERT_EQ(fake.requests.size(), 1u);
        EXPECT_EQ(fake.requests[0].face, "Courier New");
        EXPECT_EQ(fake.requests[0].cellHeight, kCell);
        EXPECT_EQ(fake.requests[0].first, ConsoleText::kFirstChar);
        EXPECT_EQ(fake.requests[0].count, ConsoleText::kCharCount);
        console.SetPosition(-0.5f, 0.0f);  // window (80, 32)
        console.Print("HH");
        const Ink ink = Look(255, 255, 255);
        constexpr int kW = FakeGlyphRasteriser::kWidth, kA = FakeGlyphRasteriser::kAdvance;
        // The fake's glyphs are solid rectangles, so the ink is exactly two of them, the second
        // starting one advance after the first.
        EXPECT_EQ(ink.count, 2 * kW * FakeGlyphRasteriser::kHeight);
        EXPECT_EQ(ink.left, 80);
        EXPECT_EQ(ink.right, 80 + kA + kW - 1);
        EXPECT_EQ(ink.bottom, 32);
        EXPECT_EQ(ink.top, 32 + FakeGlyphRasteriser::kHeight - 1);
        EXPECT_FLOAT_EQ(RasterX(), 80.0f + 2 * kA);
    }
    Clear();
    // Remembered so that it can be put back at the end; the setting outlives this test, and later
    // consoles would have no glyphs. The checks in between are EXPECTs, which do not return early,
    // so a failed one still reaches the restore.
    sys::GlyphRasteriser& installed = sys::GetGlyphRasteriser();
    sys::SetGlyphRasteriser(nullptr);
    {
        ConsoleText console("Courier New", kCell);
        console.SetPosition(-0.5f, 0.0f);
        console.Print("HH");
        const Ink ink = Look(255, 255, 255);
        // Without a platform's font engine the console prints nothing, and makes no lists.
        EXPECT_FALSE(glIsList(ConsoleText::kListBase));
        EXPECT_EQ(ink.count, 0);
    }
    sys::SetGlyphRasteriser(&installed);
}
