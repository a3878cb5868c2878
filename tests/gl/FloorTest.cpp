/*
 * Draws a Floor on an offscreen 400 x 400 surface and checks its geometry and its blending. The
 * geometry tests capture a draw in GL feedback mode, turn the window coordinates back into scene
 * units and compare sets of rounded corners, which do not depend on how GL split the quads. The
 * last test draws for real and reads pixels back. The fixture binds the surface and loads the
 * orthographic view first; the conversion to scene units holds only under that view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "objects/Floor.h"
#include "render/GLHeaders.h"
#include "tests/gl/OffscreenSurface.h"
#include "tests/support/FakeClock.h"

namespace {

// One vertex as the floor handed it to GL: scene position, texture coordinate, alpha.
struct Corner {
    float x, y, z, s, t, a;
};
using Face = std::vector<Corner>;

// Window coordinates equal scene x and y plus 200 on a 400 x 400 surface; depth maps
// scene z from 200 (near) to -200 (far).
void LoadOrthoView() {
    glViewport(0, 0, 400, 400);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-200, 200, -200, 200, -200, 200);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// In feedback mode GL writes the transformed vertices to the buffer instead of drawing pixels. An
// overflow makes the count negative, so the loop is skipped and an empty list comes back. The
// buffer is static and overwritten by the next call, so the values are copied out into faces.
std::vector<Face> CaptureFaces(Floor& floor, float dt) {
    static std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    floor.Draw(dt);
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<Face> faces;
    for (GLint i = 0; i < count;) {
        const auto token = static_cast<GLenum>(buffer[i++]);
        if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        }
        // The length of an unknown record is unknown too, so reading cannot resume after it.
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const int n = static_cast<int>(buffer[i++]);
        Face face;
        // A vertex takes 11 floats: window x, y, z, then r, g, b, a, then four texture
        // coordinates, which puts alpha at 6, s at 7 and t at 8. Depth is turned back into scene
        // z: 0.475 gives -(0.95 - 1) x 200 = 10.
        for (int k = 0; k < n; ++k, i += 11)
            face.push_back({buffer[i] - 200, buffer[i + 1] - 200, -(buffer[i + 2] * 2 - 1) * 200,
                            buffer[i + 7], buffer[i + 8], buffer[i + 6]});
        faces.push_back(face);
    }
    return faces;
}

// Corners as a sorted set so quads split into triangles compare equal.
std::set<std::array<int, 5>> Key(const std::vector<Face>& faces) {
    // Values are kept in hundredths, so 10 becomes 1000 and small float noise is rounded away. A
    // quad fed back as two triangles has six corners, but the two repeated on the shared diagonal
    // are dropped as duplicates, leaving the same four.
    std::set<std::array<int, 5>> key;
    for (const Face& f : faces)
        for (const Corner& c : f)
            key.insert(
                {static_cast<int>(std::lround(c.x * 100)), static_cast<int>(std::lround(c.y * 100)),
                 static_cast<int>(std::lround(c.z * 100)), static_cast<int>(std::lround(c.s * 100)),
                 static_cast<int>(std::lround(c.t * 100))});
    return key;
}

class FloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(surface.CreateAndBind());
        floor = std::make_unique<Floor>();
        floor->scale = Vec3(100, 100, 100);
        LoadOrthoView();
    }

    FakeClock clock;
    OffscreenSurface surface{400, 400};
    std::unique_ptr<Floor> floor;
};

}  // namespace

TEST_F(FloorTest, TopSpansTheScaleAndSidesStandTenHigh) {
    const auto faces = CaptureFaces(*floor, 0);
    // Every face in its own plane; which plane tells top, front, back, left, right.
    std::vector<Face> top, front, back, left, right;
    for (const Face& f : faces) {
        auto all = [&](auto pred) { return std::all_of(f.begin(), f.end(), pred); };
        // The top is tried first. A side has corners at z 0 and at z 10, so it fails here and goes
        // on to its own x or y plane.
        if (all([](const Corner& c) { return std::abs(c.z) < 0.01f; }))
            top.push_back(f);
        else if (all([](const Corner& c) { return std::abs(c.y + 100) < 0.01f; }))
            front.push_back(f);
        else if (all([](const Corner& c) { return std::abs(c.y - 100) < 0.01f; }))
            back.push_back(f);
        else if (all([](const Corner& c) { return std::abs(c.x + 100) < 0.01f; }))
            left.push_back(f);
        else if (all([](const Corner& c) { return std::abs(c.x - 100) < 0.01f; }))
            right.push_back(f);
        else
            ADD_FAILURE() << "face off every expected plane";
    }
    using K = std::set<std::array<int, 5>>;
    EXPECT_EQ(Key(top), (K{{-10000, -10000, 0, 0, 0},
                           {10000, -10000, 0, 100, 0},
                           {10000, 10000, 0, 100, 100},
                           {-10000, 10000, 0, 0, 100}}));
    EXPECT_EQ(Key(front), (K{{-10000, -10000, 0, 0, 0},
                             {10000, -10000, 0, 100, 0},
                             {10000, -10000, 1000, 100, 100},
                             {-10000, -10000, 1000, 0, 100}}));
    EXPECT_EQ(Key(back), (K{{-10000, 10000, 0, 0, 0},
                            {10000, 10000, 0, 100, 0},
                            {10000, 10000, 1000, 100, 100},
                            {-10000, 10000, 1000, 0, 100}}));
    EXPECT_EQ(Key(left), (K{{-10000, -10000, 0, 0, 0},
                            {-10000, 10000, 0, 100, 0},
                            {-10000, 10000, 1000, 100, 100},
                            {-10000, -10000, 1000, 0, 100}}));
    EXPECT_EQ(Key(right), (K{{10000, -10000, 0, 0, 0},
                             {10000, 10000, 0, 100, 0},
                             {10000, 10000, 1000, 100, 100},
                             {10000, -10000, 1000, 0, 100}}));
    for (const Face& f : faces)
        for (const Corner& c : f) EXPECT_NEAR(c.a, 150.0f / 255, 1e-3);

    // Blending is left off, the function at one / source alpha, texturing off.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_ONE);
    EXPECT_EQ(dst, GL_SRC_ALPHA);
}

TEST_F(FloorTest, FollowsPositionAndIgnoresTheFrameTime) {
    floor->position = Vec3(5, -7, 3);
    floor->scale = Vec3(20, 30, 999);  // z of the scale is not used
    const auto still = Key(CaptureFaces(*floor, 0));
    EXPECT_EQ(Key(CaptureFaces(*floor, 0.5f)), still);
    // In hundredths: 5 + 20 = 25, -7 + 30 = 23 and z 3. The front's top edge is at 5 - 20 = -15,
    // -7 - 30 = -37 and 3 + 10 = 13.
    EXPECT_TRUE(still.count({2500, 2300, 300, 100, 100}));   // top, far corner
    EXPECT_TRUE(still.count({-1500, -3700, 1300, 0, 100}));  // front face, top edge
}

TEST_F(FloorTest, TopAddsTheStoneOverWhatLiesBehind) {
    // A plain (100, 100, 100) stone over a (200, 0, 0) picture.
    std::vector<uint8_t> grey(64 * 64 * 3, 100);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter needs mipmaps; with only level 0 loaded the texture would be
    // incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, grey.data());
    floor->texture.name = name;

    glClearColor(200 / 255.0f, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    floor->Draw(0);
    glFinish();
    const auto pixels = surface.ReadPixels();
    const uint8_t* centre = &pixels[(200 * 400 + 200) * 4];
    // Source times one plus destination times source alpha: red is 100 + 200 x 150 / 255 = 217.6,
    // green and blue are 100 + 0.
    EXPECT_NEAR(centre[0], 218, 1);
    EXPECT_NEAR(centre[1], 100, 1);
    EXPECT_NEAR(centre[2], 100, 1);
    // Pixel (10, 10) is scene (-190, -190), beyond the floor's 100 units, so the clear colour must
    // be untouched.
    const uint8_t* outside = &pixels[(10 * 400 + 10) * 4];
    EXPECT_EQ(outside[0], 200);
    EXPECT_EQ(outside[1], 0);
}
