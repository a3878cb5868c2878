#include "app/SaverView.h"

#include <chrono>

#include "app/SceneSetup.h"
#include "render/GLContext.h"
#include "scene/Scene.h"
#include "system/Clock.h"
#include "system/Quit.h"

namespace {
// The view whose scene's context is current on the (one) thread that draws.
const SaverView* currentView = nullptr;
// Views building their scenes: a start-up runs the event loop while it draws into its own
// context, and no other view's frame may come between.
int buildingViews = 0;
}  // namespace

SaverView::SaverView(sys::ProfileStore& store) : store_(store) {}

SaverView::~SaverView() {
    if (currentView == this) currentView = nullptr;
}

void SaverView::MakeCurrent() {
    if (currentView == this || !scene_) return;
    scene_->glContext->MakeCurrent();
    currentView = this;
}

int64_t SaverView::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SaverView::Build(sys::GLSurface* surface) {
    building_ = true;
    ++buildingViews;
    struct Built {
        SaverView& view;
        ~Built() {
            view.building_ = false;
            --buildingViews;
        }
    } built{*this};
    if (!scene_) scene_ = std::make_unique<Scene>(surface, monitor);
    currentView = this;  // the scene's constructor made its context current
    if (!scene_->glContext->created) {
        // Its message has been shown. Nothing can ever be drawn, so no frame would show
        // what ends the run: end it now, restoring the mode.
        sys::RequestQuit(0);
        return false;
    }
    const SaverValues values = ApplySettingsToScene(store_, *scene_, Preview());
    frameDelay_ = values.frameDelay;
    maxFps_ = values.maxFps;
    scene_->glContext->width = clientWidth;
    scene_->glContext->height = clientHeight;
    scene_->Init();
    running = true;
    return true;
}

void SaverView::Started() {
    if (pendingWidth_ > 0) {
        ApplySize(pendingWidth_, pendingHeight_);
        pendingWidth_ = pendingHeight_ = 0;
        return;
    }
    ApplySize(clientWidth, clientHeight);
}

void SaverView::Resize(int width, int height) {
    if (!scene_) return;
    if (Busy()) {
        pendingWidth_ = width;
        pendingHeight_ = height;
        return;
    }
    ApplySize(width, height);
}

void SaverView::ApplySize(int width, int height) {
    if (scene_) {
        MakeCurrent();
        scene_->Resize(width, height);
    }
    const int64_t period = FramePacer::Period(frameDelay_, maxFps_, width, height);
    if (period != pacer_.period()) pacer_.SetPeriod(period);
}

bool SaverView::CanDraw() const {
    return scene_ && running && buildingViews == 0 && !sys::QuitRequested() &&
           !sys::DrawingStopped();
}

void SaverView::Frame() {
    if (!CanDraw()) return;
    if (pacer_.period() > 0) nextFrameAt_ = pacer_.FrameStarted(Now());
    drawing_ = true;
    MakeCurrent();
    scene_->Render();
    drawing_ = false;
    // A size that came while the frame was drawn (a message box's loop runs events).
    if (pendingWidth_ > 0 && scene_) {
        ApplySize(pendingWidth_, pendingHeight_);
        pendingWidth_ = pendingHeight_ = 0;
    }
}

void SaverView::ResumeAnimation() {
    if (scene_) scene_->lastFrameTime = TimeGetTime();
}

bool SaverView::Apply(input::KeyAction action) { return SteerScene(action, running, scene_.get()); }

bool SaverView::KeyDown(int virtualKey) {
    return Apply(input::OnKeyDown(virtualKey, FullScreen()));
}

bool SaverView::SystemKey() { return Apply(input::OnSystemKey(FullScreen())); }

bool SaverView::FocusLost() { return Apply(input::OnFocusLost(FullScreen())); }

bool SaverView::MouseMoved(const void* window, float x, float y) {
    if (lastMouseWindow_ != window) {
        if (lastMouseWindow_) mouse_.MoveOrigin(x, y);
        lastMouseWindow_ = window;
    }
    return mouse_.OnMouseMove(x, y, TimeGetTime(), FullScreen());
}

void SaverView::Destroy() {
    running = false;
    // The context's end releases whatever is current: the next view to draw makes its
    // own current again.
    if (scene_) MakeCurrent();
    scene_.reset();
    currentView = nullptr;
}
