#pragma once

#include <QBasicTimer>
#include <QWindow>
#include <atomic>
#include <memory>
#include <vector>

#include "app/SaverView.h"

class Scene;
class QtWindowSurface;
class InputWatcher;
class FrameTimer;
class OutputScales;
class ScanOutBlocker;
namespace sys {
class ProfileStore;
}

// The one window of full-screen, preview and host mode on Qt: turns the toolkit's events
// into calls on the saver view, and starts frames as the loop allows (whenever it is idle,
// on the frame budget's deadlines, or, on Wayland, when the compositor asks).
class SaverWnd : public QWindow {
public:
    explicit SaverWnd(sys::ProfileStore& store);
    // Another monitor's scene beside `leader`: its input goes to the leader's rules, its
    // end ends nothing else, and the leader's steering keys steer it too.
    SaverWnd(sys::ProfileStore& store, SaverWnd& leader);
    ~SaverWnd() override;

    // Creates the window on `rect`, in the screen's pixels: top-level covering the
    // screen, or a child of `parent` (preview). Shows "CreateEx Error" and returns false
    // on failure. A preview whose host is gone, and a window without a GL context,
    // ask to quit with 0 instead of running.
    bool Create(const QRect& rect, QWindow* parent);
    // Deletes the scene (and with it the GL context), then the window; ends the loop.
    void DestroyWindow();

    bool FullScreen() const { return view.FullScreen(); }
    bool TakesInput() const { return view.TakesInput(); }
    // While nothing of the window can be seen no frame is drawn; the first frame after
    // it shows again gets a normal frame time.
    void SetVisible(bool visible);
    // Moves and sizes the window to `rect` in the screen's pixels (a host's new size).
    void SetDeviceGeometry(const QRect& rect);
    Scene* GetScene() const { return view.GetScene(); }

    // Input of this window, or of another window of the saver (a cover on another
    // output), under the exit rules. Focus moving between the saver's windows is not lost.
    void KeyPressed(const QKeyEvent& event);
    void MouseMoved(const QWindow& window, const QMouseEvent& event);
    void FocusLost();
    // Where Qt's ratio is not the screen's own (Wayland), the mouse rule asks these.
    void UseOutputScales(const OutputScales* scales) { outputScales_ = scales; }
    // X11: the black covers of the other monitors, made before this window; the input
    // watcher hears them too.
    std::vector<uint32_t> coverWindows;
    // The scenes of the other monitors, made after this window's.
    void AddCompanion(SaverWnd* companion);
    void RemoveCompanion(SaverWnd* companion);

    // The mode, the client size in the screen's pixels, the scene and its frames.
    SaverView view;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ScheduleFrame();
    // One frame, when one is due and anything of the window can be seen; then the next.
    void RunFrame();
    // The frame budget's deadlines need a timer once a budget applies.
    void FollowFramePeriod();
    // After input that did not end the saver: a frame, or the paused picture kept.
    void AfterInput(bool close);
    void Close();
    // Full screen: the exit rules also on a thread of their own, so a key ends the saver
    // while a frame is being drawn.
    void WatchInput();
    // From the watcher's thread: the frame in progress stops and the window closes.
    void EndFromWatcher();

    // Where input goes: the leader's rules, or this window's own.
    SaverWnd& InputTarget() { return leader_ ? *leader_ : *this; }

    SaverWnd* leader_ = nullptr;
    std::vector<SaverWnd*> companions_;
    const OutputScales* outputScales_ = nullptr;
    // Wayland, full screen: a child window (see ScanOutBlocker).
    ScanOutBlocker* scanOutBlocker_ = nullptr;
    std::unique_ptr<QtWindowSurface> surface_;
    std::unique_ptr<InputWatcher> watcher_;
    // Starts paced frames on their deadlines; made when a budget first applies.
    std::unique_ptr<FrameTimer> frameTimer_;
    // Without a budget: fires whenever the loop has nothing else waiting. It stays
    // registered from frame to frame, so the loop allocates nothing per frame.
    QBasicTimer idleFrames_;
    // Full screen on X11: whether the monitors are on, looked at once a second (the
    // compositor tells a Wayland client by asking for no frames).
    QBasicTimer powerCheck_;
    // The watcher thread's own copy of the mouse rule.
    input::MouseRule watchedMouse_;
    uint32_t watchedWindow_ = 0;  // where the watcher last saw the pointer
    std::atomic<bool> ending_{false};
    bool framePending_ = false;
    bool hidden_ = false;
    bool wasUnexposed_ = false;
    bool destroyed_ = false;
};
