#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Vec3.h"
#include "scene/BoltBatch.h"

namespace sys {
class GLSurface;
}
class GLContext;
class Background;
class Title;
class Floor;
class ConsoleText;
class SceneObject;

// Frame state kept for the whole process.
struct FrameState {
    bool started = false;
    double firstFrameTime = 0;  // ms
    double animationTime = 0;   // s
    double lowestRate = 10000;
    double highestRate = 0;
    double frameCount = 0;
    double rateSum = 0;
    double lastRate = 0;  // rate of the latest frame
};
FrameState& GetFrameState();
// Tests only: forget every frame drawn so far.
void ResetFrameState();

// Console cell height in pixels for a window of the given height.
int ConsoleCellHeight(int windowHeight);

// The whole animated picture: owns the context, console, background, floor, title and,
// through SceneObjects, every ball and light.
class Scene {
public:
    explicit Scene(sys::GLSurface* window);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Init();
    void Render();
    void Resize(int width, int height);
    void SetupCamera();
    void SetupLights();
    // Once per frame, between the two drawing passes: push-out, contacts, bolts and pull.
    // The bolts wait in `bolts` for both passes to draw them.
    void PairPass();

    std::unique_ptr<GLContext> glContext;
    std::unique_ptr<Background> background;
    std::unique_ptr<Title> title;
    std::unique_ptr<Floor> floor;
    double lastFrameTime = 0;
    bool showStatistics = false;
    bool verbose = true;
    bool interact = false;
    int ballCount = 5;
    int ballDetail = 10;
    float ballRadiusMax = 0;
    float ballRadiusMin = 0;
    float explosionSize = 0;
    bool useLuxo = false, useMarble = false, useWood = false, useChecker1 = false,
         useChecker2 = false;
    bool solidBalls = false, wireBalls = false, texturedBalls = false;
    int lightCount = 5;
    int gForce = 9;
    int lightningDistance = 60;
    int lightningDetail = 2;
    int starCount = 0;
    int backgroundDetail = 0;
    Vec3 backgroundColour1{1, 1, 1};
    Vec3 backgroundColour2{1, 1, 1};
    int titleTime = 0;
    Vec3 cameraRotation{0, 0, 0};
    Vec3 cameraTranslation{0, 0, 0};
    std::unique_ptr<ConsoleText> console;
    BoltBatch bolts;
    // Tests only: false draws the mirrored pass over the whole window, as a reference for
    // the cut that keeps it to the floor.
    bool trimMirroredPass = true;

    // Shortest time between two presented start-up pictures that differ only in a count.
    static constexpr double kConsoleRefreshMs = 16;

private:
    struct StartupLine {
        float y;
        std::string text;
    };
    // Sets the start-up console's line at `y` and presents every line so far; a line
    // that need not show (a count soon replaced) waits while the screen is still fresh.
    void ShowStartupLine(float y, const char* text, bool mustShow);
    void RotateCamera() const;
    bool ScissorToFloor() const;
    void MaskToSlab() const;
    void CopyCamera(SceneObject& object) const;
    void PrintStatistics(double rate);

    std::vector<StartupLine> startupLines_;
    double lastConsolePresent_ = 0;
};
