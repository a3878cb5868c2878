/*
 * Builds a fixed random crowd of shapes, draws it twice into the same surface, once whole and once
 * with each shape first put to the cull, and compares the bytes read back. SetUp fills the lists
 * and sets the GL state, Draw makes one picture and leaves its count of drawn shapes in kept, and
 * the test compares two such pictures without and then with a scissor box. Both passes walk the
 * lists in the same order, which blending needs for equal results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Random.h"
#include "render/GLHeaders.h"
#include "render/ScreenCull.h"
#include "tests/gl/OffscreenSuite.h"

// Culled drawing against drawing everything: points, wide smooth lines and spheres thrown in and
// around the picture and a scissor box must come out pixel for pixel the same, while the
// cull does leave many of them out.

namespace {

using Pixels = std::vector<uint8_t>;

struct Star {
    Vec3 p;
    float size;
};

struct Line {
    Vec3 a, b;
};

struct Ball {
    Vec3 centre;
    float radius;
};

class ScreenCullPicture : public OffscreenSuite {
protected:
    void SetUp() override {
        glViewport(0, 0, 400, 400);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40, 1, 1, 3000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        SeedRandom(11);
        // At 500 in front of the eye the picture spans about +-182 units: these reach
        // a little past every edge, a few lie behind the eye.
        for (int i = 0; i < 3000; ++i) {
            // The eye looks down negative z, so 200 is behind it: i = 0, 50, 100 and so on, 60
            // stars of the 3000.
            const float z = i % 50 == 0 ? 200.0f : -500.0f;
            stars.push_back(
                {{RandomRange(-215, 215), RandomRange(-215, 215), z}, RandomRange(0.3f, 3)});
        }
        for (int i = 0; i < 400; ++i) {
            const Vec3 a{RandomRange(-230, 230), RandomRange(-230, 230), -500};
            const Vec3 d{RandomRange(-25, 25), RandomRange(-25, 25), RandomRange(-100, 100)};
            lines.push_back({a, a + d});
        }
        for (int i = 0; i < 200; ++i)
            balls.push_back(
                {{RandomRange(-240, 240), RandomRange(-240, 240), -500}, RandomRange(3, 25)});
        quadric = gluNewQuadric();
        glDisable(GL_SCISSOR_TEST);
    }

    void TearDown() override { gluDeleteQuadric(quadric); }

    Pixels Draw(bool culled) {
        glClearColor(0.1f, 0.2f, 0.3f, 0);
        // Clearing obeys the scissor box, so in the scissor case the pixels outside it keep the
        // earlier picture. Both passes leave them alone, so they still compare equal.
        glClear(GL_COLOR_BUFFER_BIT);
        ScreenCull cull;
        cull.Capture();
        kept = 0;
        for (const Star& s : stars) {
            // Point size cannot change between glBegin and glEnd, hence a pair of them for each
            // star.
            glPointSize(s.size);
            // Half the size is the star's radius in pixels, with 4 added on top: a size of 3 asks
            // with 5.5.
            if (culled && !cull.PointMayShow(s.p, 0.5 * s.size + 4)) continue;
            ++kept;
            glBegin(GL_POINTS);
            glColor4f(1, 0.9f, 0.8f, 0.9f);
            glVertex3f(s.p.x, s.p.y, s.p.z);
            glEnd();
        }
        glLineWidth(4);
        glBegin(GL_LINES);
        for (const Line& l : lines) {
            if (culled && !cull.SegmentMayShow(l.a, l.b, 2 + 3)) continue;
            ++kept;
            glColor4f(0.6f, 0.8f, 1, 0.5f);
            glVertex3f(l.a.x, l.a.y, l.a.z);
            glVertex3f(l.b.x, l.b.y, l.b.z);
        }
        glEnd();
        glLineWidth(1);
        glPointSize(1);
        for (const Ball& b : balls) {
            // The box encloses the sphere with its corners sticking out, so it may keep a ball
            // that does not show but gives no ground for dropping one that does.
            const Vec3 reach{b.radius, b.radius, b.radius};
            if (culled && !cull.BoxMayShow(b.centre - reach, b.centre + reach, 2)) continue;
            ++kept;
            glColor4f(0.9f, 0.5f, 0.2f, 0.7f);
            glPushMatrix();
            glTranslatef(b.centre.x, b.centre.y, b.centre.z);
            gluSphere(quadric, b.radius, 12, 6);
            glPopMatrix();
        }
        return surface->ReadPixels();
    }

    std::vector<Star> stars;
    std::vector<Line> lines;
    std::vector<Ball> balls;
    GLUquadric* quadric = nullptr;
    int kept = 0;
};

int Differing(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST_F(ScreenCullPicture, LeavesOutOnlyWhatWouldNotShow) {
    struct Case {
        const char* name;
        bool scissor;
        int keptAtMost;  // out of 3600
    };
    for (const Case& c : {Case{"whole picture", false, 3400}, Case{"scissor box", true, 1300}}) {
        SCOPED_TRACE(c.name);
        if (c.scissor) {
            glScissor(90, 130, 210, 150);
            glEnable(GL_SCISSOR_TEST);
        }
        // The culled pass comes last because each Draw restarts kept: the limits below must read
        // its count, where the full pass would give 3600.
        const Pixels all = Draw(false);
        const Pixels culled = Draw(true);
        glDisable(GL_SCISSOR_TEST);
        EXPECT_EQ(Differing(all, culled), 0);
        EXPECT_LE(kept, c.keptAtMost);
        EXPECT_GT(kept, 300);
    }
}

}  // namespace
