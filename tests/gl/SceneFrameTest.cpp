#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "objects/SpinLight.h"
#include "objects/Title.h"
#include "render/GLHeaders.h"
#include "system/Quit.h"
#include "tests/gl/SceneFixture.h"

namespace {

// What happened to the recorded objects, kept outside them since the sweep deletes them.
// Declare it before the harness: the scene deletes the recorders still alive, and they
// write here.
struct DrawLog {
    struct Draw {
        int id;
        float dt;
        bool mirrored;
    };
    std::vector<Draw> draws;
    std::vector<int> deleted;

    std::vector<Draw> Of(int id) const {
        std::vector<Draw> out;
        for (const Draw& d : draws)
            if (d.id == id) out.push_back(d);
        return out;
    }
};

// Records each draw with its dt and whether the mirror was on the matrix stack.
class Recorder : public SceneObject {
public:
    Recorder(DrawLog& log, int id) : log(log), id(id) {}
    ~Recorder() override { log.deleted.push_back(id); }
    void Draw(float dt) override {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const float det = m[0] * (m[5] * m[10] - m[9] * m[6]) -
                          m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
        log.draws.push_back({id, dt, det < 0});
        if (onDraw) onDraw(*this, dt);
    }

    DrawLog& log;
    int id;
    std::function<void(Recorder&, float)> onDraw;
};

Recorder* AddRecorder(Scene& scene, DrawLog& log, int id) {
    auto object = std::make_unique<Recorder>(log, id);
    Recorder* raw = object.get();
    scene.world.SceneObjects.push_back(std::move(object));
    return raw;
}

}  // namespace

TEST(SceneFrame, FirstFrameHasNoTimeAndLaterFramesMeasureTheClock) {
    DrawLog log;
    SceneHarness h(64, 48, 11, EmptyScene);
    AddRecorder(*h.scene, log, 1);
    const FrameState& state = h.scene->frameState;

    h.Frame(0);
    EXPECT_EQ(state.lastRate, 0.0);
    EXPECT_EQ(state.frameCount, 1.0);
    EXPECT_EQ(state.lowestRate, 10000.0);  // a rate of 0 never becomes the lowest
    EXPECT_EQ(state.highestRate, 0.0);
    EXPECT_EQ(h.scene->cameraRotation.z, 0.0f);
    ASSERT_EQ(log.draws.size(), 2u);
    EXPECT_EQ(log.draws[0].dt, 0.0f);

    h.Frame(20);
    EXPECT_DOUBLE_EQ(state.lastRate, 50.0);
    EXPECT_NEAR(h.scene->cameraRotation.z, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(log.Of(1)[2].dt, 0.02f);

    // A stall reaches the animation as one step of at most a quarter second; the
    // statistics still see the real frame time.
    h.Frame(5000);
    EXPECT_FLOAT_EQ(log.Of(1)[4].dt, 0.25f);
    EXPECT_DOUBLE_EQ(state.lowestRate, 0.2);
    EXPECT_DOUBLE_EQ(state.highestRate, 50.0);
    EXPECT_DOUBLE_EQ(state.animationTime, 0.27);
}

// A process stopped for minutes, then a frame with no time at all: with the step taken
// as measured, drag reversed and grew every speed until positions became NaN for good.
TEST(SceneFrame, BallsStaySoundThroughStallsAndZeroSteps) {
    SceneHarness h(64, 48, 15, [](Scene& s) {
        s.settings.starCount = 0;
        s.settings.gForce = 10000;
    });
    h.Frame(0);
    for (double ms : {20.0, 200000.0, 0.0, 20.0, 30000.0, 0.0, 20.0, 20.0, 3.6e6, 20.0}) {
        h.Frame(ms);
        int balls = 0;
        for (const auto& o : h.scene->world.SceneObjects) {
            if (o->kind != KindBall) continue;
            ++balls;
            for (float v : {o->position.x, o->position.y, o->position.z, o->velocity.x,
                            o->velocity.y, o->velocity.z})
                ASSERT_TRUE(std::isfinite(v)) << "after a frame of " << ms << " ms";
        }
        EXPECT_EQ(balls, 8);
    }
}

TEST(SceneFrame, HundredFramesOfTenMillisecondsAverageTheRates) {
    SceneHarness h(32, 32, 12, EmptyScene);
    for (int i = 0; i < 100; ++i) h.Frame(10);
    const FrameState& state = h.scene->frameState;
    EXPECT_EQ(state.frameCount, 100.0);
    EXPECT_NEAR(state.rateSum, 9900.0, 1e-6);
    EXPECT_NEAR(state.rateSum / state.frameCount, 99.0, 1e-9);
    EXPECT_NEAR(state.lowestRate, 100.0, 1e-6);
    EXPECT_NEAR(state.highestRate, 100.0, 1e-6);
    // 99 steps of 10 ms: the turn is 25 degrees a second.
    EXPECT_NEAR(h.scene->cameraRotation.z, 0.99f * 25, 1e-3);
}

TEST(SceneFrame, CameraMovesToAndFroAlongTheViewingLine) {
    SceneHarness h(32, 32, 13, EmptyScene);
    h.Frame(0);
    // At animation time 0 the scene sits 100 units farther from the eye.
    const Vec3 away = Vec3::Normalized(Vec3(0, -250, 150)) * -100.0f;
    EXPECT_NEAR(h.scene->cameraTranslation.y, away.y, 1e-4);
    EXPECT_NEAR(h.scene->cameraTranslation.z, away.z, 1e-4);
    // Frames short enough to be taken whole: 24 of them make a quarter period.
    const double frame = 3000 * std::numbers::pi / 2 / 24;
    for (int i = 0; i < 24; ++i) h.Frame(frame);  // cos(pi/2) = 0
    EXPECT_NEAR(Vec3::Length(h.scene->cameraTranslation), 0.0f, 1e-3);
    for (int i = 0; i < 24; ++i) h.Frame(frame);  // cos(pi) = -1: nearer by 100
    EXPECT_NEAR(h.scene->cameraTranslation.y, -away.y, 1e-3);
    EXPECT_EQ(h.scene->cameraRotation.x, 0.0f);
    EXPECT_EQ(h.scene->cameraRotation.y, 0.0f);
    // 48 x 196 ms at 25 degrees a second is past a whole turn; the angle stays within one.
    EXPECT_NEAR(h.scene->cameraRotation.z, std::fmod(48 * frame * 0.025, 360.0), 1e-3);
}

TEST(SceneFrame, StatisticsAreKeptWhileHiddenAndShownWhenSwitchedOn) {
    // A black sky, no floor and no title, so orange can only come from the console.
    SceneHarness h(640, 480, 14, [](Scene& s) {
        EmptyScene(s);
        s.settings.backgroundColour1 = Vec3(0, 0, 0);
        s.settings.backgroundColour2 = Vec3(0, 0, 0);
    });
    h.scene->floor.reset();
    h.scene->title.reset();
    auto orangeBelowCentre = [](const std::vector<uint8_t>& px) {
        int n = 0;
        for (int y = 200; y < 480; ++y)
            for (int x = 320; x < 640; ++x) {
                const uint8_t* p = &px[(y * 640 + x) * 4];
                n += p[0] == 255 && p[1] == 125 && p[2] == 20;
            }
        return n;
    };

    h.scene->settings.showStatistics = true;
    h.Frame(0);
    h.Frame(10);
    EXPECT_GT(orangeBelowCentre(h.Frame(10)), 20);
    h.scene->settings.showStatistics = false;
    EXPECT_EQ(orangeBelowCentre(h.Frame(20)), 0);
    h.Frame(20);
    h.scene->settings.showStatistics = true;
    EXPECT_GT(orangeBelowCentre(h.Frame(10)), 20);
    const FrameState& state = h.scene->frameState;
    EXPECT_EQ(state.frameCount, 6.0);
    EXPECT_NEAR(state.lowestRate, 50.0, 1e-9);
    EXPECT_NEAR(state.highestRate, 100.0, 1e-9);
    EXPECT_NEAR(state.rateSum, 3 * 100.0 + 2 * 50.0, 1e-9);
}

TEST(SceneFrame, PendingObjectsAppearOnlyInTheNormalPassOfTheirFirstFrame) {
    DrawLog log;
    SceneHarness h(32, 32, 15, EmptyScene);
    Recorder* spawner = AddRecorder(*h.scene, log, 1);
    AddRecorder(*h.scene, log, 2);
    bool spawned = false;
    ObjectList& pending = h.scene->world.PendingObjects;
    spawner->onDraw = [&log, &spawned, &pending](Recorder&, float dt) {
        if (dt == 0 || spawned) return;
        spawned = true;
        pending.push_back(std::make_unique<Recorder>(log, 3));
    };

    h.Frame(0);
    h.Frame(20);
    const auto child = log.Of(3);
    ASSERT_EQ(child.size(), 1u);
    EXPECT_EQ(child[0].dt, 0.0f);
    EXPECT_FALSE(child[0].mirrored);
    ASSERT_EQ(h.scene->world.SceneObjects.size(), 3u);
    EXPECT_EQ(static_cast<Recorder*>(h.scene->world.SceneObjects[2].get())->id, 3);
    EXPECT_TRUE(h.scene->world.PendingObjects.empty());

    h.Frame(20);
    const auto later = log.Of(3);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_FLOAT_EQ(later[1].dt, 0.02f);
    EXPECT_TRUE(later[1].mirrored);
    EXPECT_EQ(later[2].dt, 0.0f);
    EXPECT_FALSE(later[2].mirrored);
}

TEST(SceneFrame, DeadObjectsAreDrawnTwiceThenSweptKeepingTheOrder) {
    DrawLog log;
    SceneHarness h(32, 32, 16, EmptyScene);
    AddRecorder(*h.scene, log, 1);
    Recorder* dying = AddRecorder(*h.scene, log, 2);
    AddRecorder(*h.scene, log, 3);
    dying->onDraw = [](Recorder& self, float dt) {
        if (dt != 0) self.dead = true;
    };

    h.Frame(0);
    EXPECT_EQ(h.scene->world.SceneObjects.size(), 3u);
    EXPECT_TRUE(log.deleted.empty());

    h.Frame(20);
    const auto draws = log.Of(2);
    ASSERT_EQ(draws.size(), 4u);  // both passes of both frames
    EXPECT_TRUE(draws[2].mirrored);
    EXPECT_FALSE(draws[3].mirrored);
    EXPECT_EQ(log.deleted, std::vector<int>{2});
    ASSERT_EQ(h.scene->world.SceneObjects.size(), 2u);
    EXPECT_EQ(static_cast<Recorder*>(h.scene->world.SceneObjects[0].get())->id, 1);
    EXPECT_EQ(static_cast<Recorder*>(h.scene->world.SceneObjects[1].get())->id, 3);
}

// Forgets a StopDrawing however the test ends.
struct DrawingResumes {
    ~DrawingResumes() { sys::ResetQuitRequest(); }
};

// A run that is ending stops its frame between objects (a frame at the largest settings
// takes seconds): nothing after the object that heard it is drawn, the frame is neither
// counted nor presented, and no frame follows.
TEST(SceneFrame, StoppedDrawingEndsTheFrameBetweenObjects) {
    struct Case {
        const char* name;
        bool inMirroredPass;
        size_t firstObjectDraws;
    };
    for (const Case& c : {Case{"mirrored pass", true, 3}, Case{"normal pass", false, 4}}) {
        SCOPED_TRACE(c.name);
        DrawingResumes resume;
        DrawLog log;
        SceneHarness h(32, 32, 19, EmptyScene);
        Recorder* first = AddRecorder(*h.scene, log, 1);
        AddRecorder(*h.scene, log, 2);
        h.Frame(0);
        ASSERT_EQ(log.Of(2).size(), 2u);
        const double framesBefore = h.scene->frameState.frameCount;
        const bool inMirroredPass = c.inMirroredPass;
        first->onDraw = [inMirroredPass](Recorder&, float dt) {
            if ((dt != 0) == inMirroredPass) sys::StopDrawing();
        };
        h.Frame(20);
        EXPECT_EQ(log.Of(1).size(), c.firstObjectDraws);
        EXPECT_EQ(log.Of(2).size(), c.inMirroredPass ? 2u : 3u);
        EXPECT_EQ(h.scene->frameState.frameCount, framesBefore);
        h.Frame(20);
        EXPECT_EQ(log.Of(1).size(), c.firstObjectDraws);
    }
}

// The start-up at the largest settings takes seconds too: a run that ends during it
// builds nothing more.
TEST(SceneFrame, StoppedDrawingEndsTheStartUp) {
    DrawingResumes resume;
    SceneHarness h(32, 32, 20, [](Scene& s) {
        s.settings.ballCount = 3;
        s.settings.lightCount = 2;
        sys::StopDrawing();
    });
    EXPECT_TRUE(h.scene->world.SceneObjects.empty());
    EXPECT_EQ(h.scene->background, nullptr);
    EXPECT_EQ(h.scene->floor, nullptr);
    EXPECT_EQ(h.scene->title, nullptr);
}

TEST(SceneFrame, TitleIsDeletedTheFrameAfterItDies) {
    SceneHarness h(32, 32, 17, [](Scene& s) {
        EmptyScene(s);
        s.settings.titleTime = 0;
    });
    h.Frame(0);
    // 256 opacity units fade in 12.8 s.
    int frames = 0;
    while (!h.scene->title->dead && frames < 100) {
        h.Frame(200);
        ++frames;
        ASSERT_NE(h.scene->title, nullptr);
    }
    EXPECT_NEAR(frames, 64, 1);
    h.Frame(10);
    EXPECT_EQ(h.scene->title, nullptr);
    h.Frame(10);
    EXPECT_EQ(h.scene->title, nullptr);
}

TEST(SceneFrame, SizeNotificationsWithAZeroOrNegativeSideChangeNothing) {
    SceneHarness h(64, 48, 18, EmptyScene);
    h.scene->Resize(40, 20);
    auto snapshot = [] {
        std::vector<GLfloat> s(16 + 16 + 4);
        glGetFloatv(GL_PROJECTION_MATRIX, s.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, s.data() + 16);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (int i = 0; i < 4; ++i) s[32 + i] = static_cast<GLfloat>(viewport[i]);
        return s;
    };
    const auto before = snapshot();
    EXPECT_EQ(before[34], 40.0f);
    EXPECT_EQ(before[35], 20.0f);
    EXPECT_DOUBLE_EQ(h.scene->glContext->aspect, 2.0);

    const int cases[][2] = {{0, 20}, {40, 0}, {0, 0}, {-3, 20}, {40, -1}};
    for (const auto& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        h.scene->Resize(c[0], c[1]);
        EXPECT_EQ(snapshot(), before) << c[0] << " x " << c[1];
        EXPECT_EQ(h.scene->glContext->width, 40);
        EXPECT_EQ(h.scene->glContext->height, 20);
    }
}

TEST(SceneFrame, ResizeLoadsTheCamera) {
    SceneHarness h(64, 48, 19, EmptyScene);
    h.scene->Resize(64, 48);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The eye at (0, -250, 150) looks at the origin: the origin lies on the -z axis of
    // eye space at the eye's distance.
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_NEAR(m[12], 0, 1e-3);
    EXPECT_NEAR(m[13], 0, 1e-3);
    EXPECT_NEAR(m[14], -std::sqrt(250.0 * 250 + 150 * 150), 1e-3);
    // Scene +z (up) comes out with a positive eye y.
    EXPECT_GT(m[9], 0);
}

TEST(SceneLights, FirstSevenSpinLightsInListOrderBecomeGlLights) {
    SceneHarness h(32, 32, 20, EmptyScene);
    for (int i = 0; i < 9; ++i) {
        auto light = std::make_unique<SpinLight>();
        light->colour = Vec3(10.0f * (i + 1), 20, 255);
        light->position = Vec3(static_cast<float>(i), 2, 3);
        h.scene->world.SceneObjects.push_back(std::move(light));
        if (i == 2)
            h.scene->world.SceneObjects.push_back(std::make_unique<SceneObject>());  // not a light
    }
    for (int i = 1; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(1, 1, -1);  // as in the mirrored pass
    h.scene->SetupLights();

    GLfloat v[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{0, 0, -300, 1}));
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 0}));
    for (int n = 1; n <= 7; ++n) {
        const int i = n - 1;
        SCOPED_TRACE(n);
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + n));
        glGetLightfv(GL_LIGHT0 + n, GL_POSITION, v);
        EXPECT_FLOAT_EQ(v[0], static_cast<float>(i));
        EXPECT_FLOAT_EQ(v[2], -3);  // mirrored with the modelview matrix
        EXPECT_EQ(v[3], 1);
        glGetLightfv(GL_LIGHT0 + n, GL_DIFFUSE, v);
        EXPECT_NEAR(v[0], 10.0f * n * 0.6f / 255, 1e-6);
        EXPECT_NEAR(v[2], 0.6f, 1e-6);
        EXPECT_EQ(v[3], 0);
        glGetLightfv(GL_LIGHT0 + n, GL_SPECULAR, v);
        EXPECT_NEAR(v[0], 10.0f * n / 255, 1e-6);
        EXPECT_NEAR(v[2], 1.0f, 1e-6);
        glGetLightfv(GL_LIGHT0 + n, GL_AMBIENT, v);
        EXPECT_NEAR(v[0], 0.01f, 1e-7);
        EXPECT_EQ(v[3], 1);
    }
    GLint param = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &param);
    EXPECT_EQ(param, GL_FRONT_AND_BACK);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &param);
    EXPECT_EQ(param, GL_DIFFUSE);
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &param);
    EXPECT_EQ(param, 0);
}
