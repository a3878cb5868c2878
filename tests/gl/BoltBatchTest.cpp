#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/GLHeaders.h"
#include "scene/BoltBatch.h"
#include "tests/gl/Feedback.h"
#include "tests/gl/OffscreenSuite.h"

// The batched bolts against the same segments drawn one at a time, glow then core, as
// the pass once drew them: the pictures may differ only where segments overlap.

namespace {

constexpr int kSize = 400;

struct Segment {
    Vec3 from, to;
    float r, g, b;
};

using Pixels = std::vector<uint8_t>;

class BoltBatchPicture : public OffscreenSuite {
protected:
    void SetUp() override { LoadTestView(0); }

    static void Clear() {
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.2f, 0.1f, 0.3f, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static Pixels OneByOne(const std::vector<Segment>& segments) {
        Clear();
        BoltBatch empty;
        empty.Draw();  // the pass's line state, nothing drawn
        for (const Segment& s : segments) {
            for (const bool glow : {true, false}) {
                glLineWidth(glow ? 4 : 1);
                if (glow)
                    glColor4f(s.r, s.g, s.b, 0.5f);
                else
                    glColor4f(1, 1, 1, 1);
                glBegin(GL_LINES);
                glVertex3f(s.from.x, s.from.y, s.from.z);
                glVertex3f(s.to.x, s.to.y, s.to.z);
                glEnd();
            }
        }
        glLineWidth(1);
        return surface->ReadPixels();
    }

    static Pixels Batched(const std::vector<Segment>& segments) {
        Clear();
        BoltBatch batch;
        for (const Segment& s : segments) batch.Add(s.from, s.to, s.r, s.g, s.b);
        batch.Draw();
        return surface->ReadPixels();
    }
};

// Pixel centres in scene units of the test view.
Vec3 SceneAt(int x, int y) { return {x + 0.5f - 200, y + 0.5f - 200, 0}; }

int Differing(const Pixels& a, const Pixels& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

TEST_F(BoltBatchPicture, SegmentsApartLookExactlyAsDrawnOneByOne) {
    std::vector<Segment> segments;
    for (int i = 0; i < 6; ++i) {
        const float y = -150 + 40.0f * i + 0.3f * i;
        segments.push_back({{-170, y, 0}, {-20, y + 17, 0}, 0.5f + 0.03f * i, 0.8f, 0.95f});
        segments.push_back({{20, y + 5, 0}, {160, y - 9, 0}, 0.6f, 0.7f + 0.02f * i, 1.0f});
    }
    const Pixels one = OneByOne(segments);
    const Pixels batched = Batched(segments);
    EXPECT_EQ(Differing(one, batched), 0);

    Clear();
    const Pixels blank = surface->ReadPixels();
    EXPECT_GT(Differing(blank, batched), 6 * 2 * 100);  // the bolts are there at all
}

TEST_F(BoltBatchPicture, JointsAndCrossingsAreTheOnlyPlacesThatChange) {
    // A zigzag bolt (joints where the glow of one segment covers the core of the last)
    // and two segments crossing at the origin.
    const std::vector<Vec3> zigzag = {{-180, 120, 0}, {-120, 150, 0}, {-60, 110, 0},
                                      {0, 160, 0},    {60, 115, 0},   {150, 140, 0}};
    std::vector<Segment> segments;
    for (size_t i = 1; i < zigzag.size(); ++i)
        segments.push_back({zigzag[i - 1], zigzag[i], 0.55f, 0.75f + 0.02f * i, 0.95f});
    segments.push_back({{-100, -100, 0}, {100, 100, 0}, 0.6f, 0.8f, 1.0f});
    segments.push_back({{-100, 100, 0}, {100, -100, 0}, 0.7f, 0.9f, 0.9f});
    std::vector<Vec3> overlaps(zigzag.begin() + 1, zigzag.end() - 1);
    overlaps.push_back({0, 0, 0});

    const Pixels one = OneByOne(segments);
    const Pixels batched = Batched(segments);
    int differing = 0, far = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const size_t i = (static_cast<size_t>(kSize - 1 - y) * kSize + x) * 4;
            if (one[i] == batched[i] && one[i + 1] == batched[i + 1] &&
                one[i + 2] == batched[i + 2])
                continue;
            ++differing;
            bool near = false;
            for (const Vec3& p : overlaps) near = near || Vec3::Length(SceneAt(x, y) - p) < 6;
            far += !near;
        }
    EXPECT_GT(differing, 0);  // the order did change somewhere, or this shows nothing
    EXPECT_EQ(far, 0);
}

}  // namespace
