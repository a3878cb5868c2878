#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "objects/Ball.h"
#include "objects/SpinLight.h"
#include "render/ConsoleText.h"
#include "render/GLHeaders.h"
#include "render/Texture.h"
#include "resources/ResourceIds.h"
#include "tests/gl/SceneFixture.h"
#include "tests/support/FakeGlyphRasteriser.h"
#include "tests/support/FakeResources.h"

namespace {

std::vector<SpinLight*> Lights(const Scene& scene) {
    std::vector<SpinLight*> out;
    for (auto& o : scene.world.SceneObjects)
        if (auto* l = dynamic_cast<SpinLight*>(o.get())) out.push_back(l);
    return out;
}

std::vector<uint8_t> TexelsOf(const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, texture.name);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

int OrangePixels(const std::vector<uint8_t>& px, int width, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            n += p[0] == 255 && p[1] == 125 && p[2] == 20;
        }
    return n;
}

}  // namespace

TEST(SceneInit, CreatesBallsThenLightsAndPlacesTheFixedObjects) {
    SceneHarness h(64, 48, 21, [](Scene& s) {
        s.settings.ballCount = 3;
        s.settings.lightCount = 4;
        s.settings.starCount = 10;
        s.settings.ballRadiusMin = 5.9f;
        s.settings.ballRadiusMax = 15.9f;
        s.settings.titleTime = 7;
    });
    ASSERT_EQ(h.scene->world.SceneObjects.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        auto* ball = dynamic_cast<Ball*>(h.scene->world.SceneObjects[i].get());
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->radiusMin, 5.0f);
        EXPECT_EQ(ball->radiusMax, 15.0f);
    }
    // One spark and one glow texture for every ball, the same pictures a ball would load.
    const auto* first = dynamic_cast<Ball*>(h.scene->world.SceneObjects[0].get());
    for (const auto& [shared, id] :
         {std::pair{first->sparkTexture, res::kSpark}, std::pair{first->glowTexture, res::kGlow}}) {
        Texture own;
        ASSERT_TRUE(own.LoadBitmap(id));
        EXPECT_NE(shared.name, own.name);
        EXPECT_EQ(TexelsOf(shared), TexelsOf(own));
        EXPECT_GT(TexelsOf(own).size(), 0u);
    }
    for (int i = 1; i < 3; ++i) {
        const auto* ball = dynamic_cast<Ball*>(h.scene->world.SceneObjects[i].get());
        EXPECT_EQ(ball->sparkTexture.name, first->sparkTexture.name);
        EXPECT_EQ(ball->glowTexture.name, first->glowTexture.name);
    }
    const auto lights = Lights(*h.scene);
    ASSERT_EQ(lights.size(), 4u);
    EXPECT_NE(lights[0]->texture.name, 0u);
    for (SpinLight* light : lights) {
        EXPECT_EQ(light->texture.name, lights[0]->texture.name);  // one shared flare
        EXPECT_GE(light->size, 5);
        EXPECT_LE(light->size, 15);
        EXPECT_NEAR(Vec3::Length(light->colour), 255.0f, 1e-3);
    }

    const Scene& s = *h.scene;
    EXPECT_EQ(s.background->stars.size(), 9u);
    EXPECT_EQ(s.background->position.y, 300.0f);
    EXPECT_EQ(s.background->scale.x, 60.0f);
    EXPECT_EQ(s.background->scale.y, 0.0f);
    EXPECT_EQ(s.floor->scale.x, 100.0f);
    EXPECT_EQ(s.floor->scale.y, 100.0f);
    EXPECT_EQ(s.title->scale.x, 10.0f);
    EXPECT_EQ(s.title->scale.y, 0.0f);
    EXPECT_EQ(s.title->showTime, 7.0f);
    EXPECT_EQ(Vec3::Length(s.cameraRotation), 0.0f);
}

TEST(SceneInit, TheSeedDecidesEveryRandomChoice) {
    auto colours = [](uint32_t seed) {
        SceneHarness h(32, 32, seed, [](Scene& s) {
            s.settings.ballCount = 2;
            s.settings.lightCount = 3;
            s.settings.starCount = 100;
        });
        std::vector<float> out;
        for (SpinLight* l : Lights(*h.scene))
            out.insert(out.end(), {l->colour.x, l->colour.y, l->colour.z});
        for (auto& star : h.scene->background->stars) out.push_back(star->position.x);
        return out;
    };
    EXPECT_EQ(colours(5), colours(5));
    EXPECT_NE(colours(5), colours(6));
}

TEST(SceneInit, WithoutTheFlareTheFirstLightIsLeftOutAndTheOthersStay) {
    FakeResources resources;  // no bitmaps at all
    SceneHarness h(32, 32, 22, [](Scene& s) {
        s.settings.ballCount = 0;
        s.settings.lightCount = 3;
        s.settings.starCount = 0;
    });
    const auto lights = Lights(*h.scene);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]->texture.name, 0u);
    h.Frame(0);
    h.Frame(20);  // and the scene still runs
}

TEST(SceneInit, StartUpConsoleLeavesOnlyTheLastProgressCount) {
    constexpr int kW = 480, kH = 600;
    SceneHarness h(
        kW, kH, 23,
        [](Scene& s) {
            s.settings.ballCount = 3;
            s.settings.lightCount = 0;
            s.settings.starCount = 0;
            s.settings.verbose = true;
        },
        false);
    // The scene is still in its start-up state: identity matrices, console drawn.
    const auto console = h.surface.ReadPixels();
    // Banner at the top, nothing below " Init ready " (y 0.15 -> row 255).
    EXPECT_GT(OrangePixels(console, kW, 0, kH / 10), 100);
    EXPECT_EQ(OrangePixels(console, kW, 280, kH), 0);

    // The ball line (baseline y 0.40, row 180) against the final count printed alone.
    glClear(GL_COLOR_BUFFER_BIT);
    ConsoleText& out = *h.scene->console;
    out.SetColor(255, 125, 20);
    out.SetPosition(-1, 0.40f);
    out.Print(" ... Ball %d/%d", 3, 3);
    const auto alone = h.surface.ReadPixels();
    const int top = 180 - 20 - 2, bottom = 180 + 8;
    EXPECT_GT(OrangePixels(alone, kW, top, bottom), 20);
    // Colour only: the black overdraw leaves opaque black where the cleared screen had alpha 0.
    int differing = 0;
    for (size_t i = static_cast<size_t>(top) * kW * 4; i < static_cast<size_t>(bottom) * kW * 4;
         ++i)
        differing += i % 4 != 3 && console[i] != alone[i];
    EXPECT_EQ(differing, 0);
}

// The third line of the start-up console names the system the saver runs on.
TEST(SceneInit, TheCreditLineNamesTheSystemItRunsOn) {
#ifdef _WIN32
    const char* own = " Quorvane for Windows: balls, lightning and a stone floor ";
    const char* other = " Quorvane for Linux: balls, lightning and a stone floor ";
#else
    const char* own = " Quorvane for Linux: balls, lightning and a stone floor ";
    const char* other = " Quorvane for Windows: balls, lightning and a stone floor ";
#endif
    constexpr int kW = 640, kH = 600;
    SceneHarness h(
        kW, kH, 27,
        [](Scene& s) {
            EmptyScene(s);
            s.settings.verbose = true;
        },
        false);
    const auto console = h.surface.ReadPixels();
    // Below the dashes of the line above (baseline y 0.85, row 45) down to the credit
    // line's descenders (baseline y 0.80, row 60); the line below it is empty.
    const int top = 47, bottom = 67;
    auto differing = [&](const char* text) {
        glClear(GL_COLOR_BUFFER_BIT);
        ConsoleText& out = *h.scene->console;
        out.SetColor(255, 125, 20);
        out.SetPosition(-1, 0.80f);
        out.Print("%s", text);
        const auto alone = h.surface.ReadPixels();
        int n = 0;
        for (size_t i = static_cast<size_t>(top) * kW * 4; i < static_cast<size_t>(bottom) * kW * 4;
             ++i)
            n += i % 4 != 3 && console[i] != alone[i];
        return n;
    };
    EXPECT_GT(OrangePixels(console, kW, top, bottom), 100);
    EXPECT_EQ(differing(own), 0);
    EXPECT_GT(differing(other), 0);
}

// The console's glyph lists have fixed numbers: a second start-up must not lose its new
// console's glyphs to the old console going away.
TEST(SceneInit, ASecondStartUpKeepsAWorkingConsole) {
    constexpr int kW = 320, kH = 240;
    SceneHarness h(
        kW, kH, 26,
        [](Scene& s) {
            EmptyScene(s);
            s.settings.verbose = true;
        },
        false);
    h.scene->Init();
    glClear(GL_COLOR_BUFFER_BIT);
    ConsoleText& out = *h.scene->console;
    out.SetColor(255, 125, 20);
    out.SetPosition(-1, 0.0f);
    out.Print("Quorvane");
    EXPECT_GT(OrangePixels(h.surface.ReadPixels(), kW, 0, kH), 20);
}

// The start-up console's glyphs come from the installed font engine, sized for the window.
TEST(SceneInit, ConsoleTakesItsGlyphsFromTheInstalledRasteriser) {
    constexpr int kW = 320, kH = 240;
    FakeGlyphRasteriser fake;
    SceneHarness h(kW, kH, 26, EmptyScene, false);
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].face, "Courier New");
    EXPECT_EQ(fake.requests[0].cellHeight, ConsoleCellHeight(kH));
    glClear(GL_COLOR_BUFFER_BIT);
    ConsoleText& out = *h.scene->console;
    out.SetColor(255, 125, 20);
    out.SetPosition(-1, 0.0f);
    out.Print("Quorvane");
    EXPECT_EQ(OrangePixels(h.surface.ReadPixels(), kW, 0, kH),
              8 * FakeGlyphRasteriser::kWidth * FakeGlyphRasteriser::kHeight);
}

namespace {

// An offscreen window that keeps every picture it is asked to present, with the buffer
// it was drawn into; each present takes `presentMs` of the fake clock, like a refresh.
class PresentingWindow final : public sys::GLSurface {
public:
    PresentingWindow(int width, int height, FakeClock& clock, double presentMs)
        : egl(width, height), clock(clock), presentMs(presentMs) {}
    bool AcquireDrawable() override { return egl.AcquireDrawable(); }
    void ReleaseDrawable() override { egl.ReleaseDrawable(); }
    bool ChoosePixelFormat() override { return egl.ChoosePixelFormat(); }
    bool SetPixelFormat() override { return egl.SetPixelFormat(); }
    bool CreateContext() override { return egl.CreateContext(); }
    bool MakeCurrent() override { return egl.MakeCurrent(); }
    bool DoneCurrent() override { return egl.DoneCurrent(); }
    bool DeleteContext() override { return egl.DeleteContext(); }
    bool SwapBuffers() override {
        GLint buffer = 0;
        glGetIntegerv(GL_DRAW_BUFFER, &buffer);
        drawBuffers.push_back(buffer);
        presented.push_back(egl.ReadPixels());
        clock.Advance(presentMs);
        return egl.SwapBuffers();
    }
    void Activate() override {}
    int Width() const override { return egl.Width(); }
    int Height() const override { return egl.Height(); }

    OffscreenSurface egl;
    FakeClock& clock;
    double presentMs;
    std::vector<GLint> drawBuffers;
    std::vector<std::vector<uint8_t>> presented;
};

}  // namespace

// Drivers without a front buffer (Wayland's) show only what is presented: each console
// line reaches the screen through the back buffer, one more with every picture, each in
// its place. Counts that come faster than a refresh are left out, the last never.
TEST(SceneInit, StartUpConsoleIsPresentedLineByLineFromTheBackBuffer) {
    constexpr int kW = 480, kH = 900;  // lines 22.5 pixels apart
    // Baselines of the lines with text, top down; a line's glyphs sit just above it.
    const std::vector<float> lines = {0.90f, 0.85f, 0.80f, 0.70f, 0.60f, 0.55f, 0.50f,
                                      0.40f, 0.35f, 0.30f, 0.25f, 0.20f, 0.15f};
    auto shownLines = [&](const std::vector<uint8_t>& px) {
        std::vector<float> shown;
        for (float y : lines) {
            const int baseline = static_cast<int>((1 - y) / 2 * kH);
            if (OrangePixels(px, kW, baseline - 15, baseline) > 0) shown.push_back(y);
        }
        return shown;
    };
    struct Case {
        double presentMs;
        int ballPictures;  // pictures that show a ball count
    } cases[] = {{17, 3}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presentMs);
        FakeClock clock;
        PresentingWindow window(kW, kH, clock, c.presentMs);
        SetSceneSeedOverride(27);
        {
            MemoryProfileStore store;
            Scene scene(&window);
            ApplySettingsToScene(store, scene, false);
            scene.settings.ballCount = 3;
            scene.settings.lightCount = 2;
            scene.settings.starCount = 0;
            scene.settings.verbose = true;
            scene.glContext->width = kW;
            scene.glContext->height = kH;
            scene.Init();
        }
        SetSceneSeedOverride(std::nullopt);

        for (GLint buffer : window.drawBuffers) EXPECT_EQ(buffer, GL_BACK);
        ASSERT_FALSE(window.presented.empty());
        EXPECT_TRUE(shownLines(window.presented[0]).empty());  // the cleared screen first
        EXPECT_EQ(shownLines(window.presented.back()), lines);
        // Every later picture adds the next line or rewrites the last one's count.
        int ballPictures = 0;
        for (size_t i = 1; i < window.presented.size(); ++i) {
            const auto shown = shownLines(window.presented[i]);
            const auto before = shownLines(window.presented[i - 1]);
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(std::equal(shown.begin(), shown.end() - 1, lines.begin())) << i;
            EXPECT_TRUE(shown.size() == before.size() + 1 ||
                        (shown == before && (shown.back() == 0.40f || shown.back() == 0.35f)))
                << i;
            ballPictures += shown.back() == 0.40f;
        }
        EXPECT_EQ(ballPictures, c.ballPictures);
    }
}

TEST(SceneInit, QuietStartPrintsNothing) {
    SceneHarness h(
        320, 240, 24,
        [](Scene& s) {
            EmptyScene(s);
            s.settings.ballCount = 2;
            s.settings.verbose = false;
        },
        false);
    EXPECT_EQ(OrangePixels(h.surface.ReadPixels(), 320, 0, 240), 0);
    EXPECT_EQ(h.scene->world.SceneObjects.size(), 2u);
}

TEST(SceneRender, DefaultFramesRaiseNoGlError) {
    SceneHarness h(160, 120, 25);
    while (glGetError() != GL_NO_ERROR) {
    }
    for (int i = 0; i < 30; ++i) {
        h.Frame(100);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << i;
    }
}
