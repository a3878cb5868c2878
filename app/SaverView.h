#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/InputRules.h"
#include "scene/FramePacer.h"

class Scene;
namespace sys {
class GLSurface;
class ProfileStore;
}  // namespace sys

// What a saver window does on every system: builds the scene from the stored settings,
// paces and draws its frames, pauses and steers it, applies the exit rules, and keeps a
// size that comes in the middle of a frame or of the start-up for after it. Each
// platform's window only turns its system's events into these calls.
class SaverView {
public:
    explicit SaverView(sys::ProfileStore& store);
    ~SaverView();
    SaverView(const SaverView&) = delete;
    SaverView& operator=(const SaverView&) = delete;

    bool FullScreen() const { return modeName == "Saver"; }
    bool Preview() const { return modeName == "Preview"; }
    // Full screen and the preview steer with P and F; a host's guest takes nothing.
    bool TakesInput() const { return modeName != "Host"; }

    // Makes the scene on `surface` and builds its world from the settings. False when
    // there is nothing to draw with: the context's message has been shown and the run
    // asked to end with 0.
    bool Build(sys::GLSurface* surface);
    // The scene is whole: it takes its first size, the last one that came while it was
    // built, else the client size it was created with.
    void Started();
    // A new client size; during a frame or the start-up it waits for their end.
    void Resize(int width, int height);
    // Building or drawing: the scene must not go now, a close waits.
    bool Busy() const { return building_ || drawing_; }
    bool Building() const { return building_; }

    // A frame may be drawn: the scene is whole, not paused, and nothing asked to stop.
    bool CanDraw() const;
    // One frame when one may be drawn: its start sets the next deadline, and a size that
    // came meanwhile takes effect after it.
    void Frame();
    // Nanoseconds from one frame's start to the next at the least; 0 for no limit.
    int64_t FramePeriod() const { return pacer_.period(); }
    // When the frame budget lets the next frame start, on the steady clock (ns).
    int64_t NextFrameAt() const { return nextFrameAt_; }
    static int64_t Now();

    // Makes the scene's context current, where another view's is (a view per monitor):
    // before the window presents a frame it held.
    void MakeCurrent();

    // Back from a time nobody saw (hidden, unmapped): it is not animation time.
    void ResumeAnimation();

    // Input under the exit rules. True: the saver must close.
    bool KeyDown(int virtualKey);
    bool SystemKey();
    bool FocusLost();
    // Mouse travel at (x, y) in the screen's pixels of `window`'s own coordinates; the
    // first message in another window of the saver counts from where it arrives.
    bool MouseMoved(const void* window, float x, float y);

    // The scene goes, and with it the GL context.
    void Destroy();
    Scene* GetScene() const { return scene_.get(); }

    // "Saver" (full screen), "Preview" or "Host" (a guest in a host's window).
    std::string modeName;
    // Client size in the screen's pixels, as the window was created.
    int clientWidth = 0;
    int clientHeight = 0;
    // Which of the saver's monitors the view shows: 0 the primary one.
    int monitor = 0;
    // False while paused (and before the scene is whole).
    bool running = false;

private:
    bool Apply(input::KeyAction action);
    void ApplySize(int width, int height);

    sys::ProfileStore& store_;
    std::unique_ptr<Scene> scene_;
    FramePacer pacer_;
    input::MouseRule mouse_;
    const void* lastMouseWindow_ = nullptr;
    int64_t nextFrameAt_ = 0;
    int frameDelay_ = 0;  // microseconds
    int maxFps_ = 0;
    bool building_ = false;
    bool drawing_ = false;
    int pendingWidth_ = 0;  // a size that came while busy
    int pendingHeight_ = 0;
};
