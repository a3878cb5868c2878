#pragma once

#include <memory>

#include "common/Vec3.h"
#include "objects/SceneWorld.h"
#include "scene/BoltBatch.h"
#include "scene/FrameState.h"
#include "settings/SaverValues.h"

namespace sys {
class GLSurface;
}
class GLContext;
class Background;
class Title;
class Floor;
class ConsoleText;
class SceneObject;

// Console cell height in pixels for a window of the given height.
int ConsoleCellHeight(int windowHeight);

// The whole animated picture: owns the context, console, background, floor, title and,
// through its world, every ball and light. Takes its settings as one record; a scene
// nobody configures has the option table's defaults.
class Scene {
public:
    // `monitor`: which of the saver's monitors it shows (0 the primary one), for a
    // world of its own.
    explicit Scene(sys::GLSurface* window, int monitor = 0);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Builds the world from `settings` (SceneBuilder), presenting the start-up console.
    void Init();
    void Render();
    void Resize(int width, int height);
    void SetupCamera();
    void SetupLights();
    // Once per frame, between the two drawing passes: push-out, contacts, bolts and pull.
    // The bolts wait in `bolts` for both passes to draw them.
    void PairPass();

    // Read by Init and by every frame. F toggles showStatistics here while the scene runs.
    SaverValues settings;
    SceneWorld world;
    FrameState frameState;
    std::unique_ptr<GLContext> glContext;
    std::unique_ptr<Background> background;
    std::unique_ptr<Title> title;
    std::unique_ptr<Floor> floor;
    std::unique_ptr<ConsoleText> console;
    double lastFrameTime = 0;
    Vec3 cameraRotation{0, 0, 0};
    Vec3 cameraTranslation{0, 0, 0};
    BoltBatch bolts;
    // Tests only: false draws the mirrored pass over the whole window, as a reference for
    // the cut that keeps it to the floor.
    bool trimMirroredPass = true;

private:
    void RotateCamera() const;
    bool ScissorToFloor() const;
    void MaskToSlab() const;
    void CopyCamera(SceneObject& object) const;
    void PrintStatistics(double rate);
};
