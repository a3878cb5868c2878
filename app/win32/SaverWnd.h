#pragma once

#include <windows.h>

#include <memory>

#include "app/SaverView.h"

class MonitorScenes;
class Scene;
class ScreenCovers;
class WglSurface;
namespace sys {
class ProfileStore;
}

// The window of full-screen and preview mode on Win32: turns its messages, and the input of
// the black covers and the scenes on the other monitors, into calls on the saver views; the
// message loop asks it for frames whenever nothing else waits.
class SaverWnd {
public:
    explicit SaverWnd(sys::ProfileStore& store);
    ~SaverWnd();
    SaverWnd(const SaverWnd&) = delete;
    SaverWnd& operator=(const SaverWnd&) = delete;

    // Creates the window on `rect` with the given styles, a child of `parent` when one is
    // given. Shows "CreateEx Error" and returns false on failure.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent);
    // Deletes the scene (and with it the GL context), the covers, then the window.
    void DestroyWindow();
    // Full screen: black over every monitor but the primary one, until the window goes;
    // with `scenes`, each of them shows a scene of its own once the primary one's runs.
    void CoverOtherMonitors(bool scenes);

    // Input, focus and cursor messages of the saver's windows, `window` naming the one they
    // came to; true when handled, with `result` to return. The saver may be closed and
    // the covers gone when it returns.
    bool HandleInput(const void* window, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result);

    // True while a frame should be drawn (or another monitor's scene built); false lets
    // the loop sleep until a message comes.
    bool WantsFrame() const;
    // A frame of each view whose budget lets it start now; another monitor's scene is
    // built here, between frames.
    void OnPaint();
    // Milliseconds until a frame budget lets the next frame start; 0 when one may now.
    DWORD MsUntilNextFrame() const;

    // A new size of `target`'s window; a frame or a build it comes during keeps its own
    // context current.
    void Resize(SaverView& target, int width, int height);

    bool FullScreen() const { return view.FullScreen(); }
    HWND Handle() const { return hwnd_; }
    Scene* GetScene() const { return view.GetScene(); }

    // The mode, the client size, the scene and its frames.
    SaverView view;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    // Paced frames wait a few milliseconds: the system's timer must be that fine.
    void FollowFramePeriod();
    // Sends the close message to the window itself; while the scene is drawn or built,
    // stops the drawing and posts it instead, for the loop to handle.
    void Close();
    // Full screen: input that waits while the thread is busy drawing or building, handed
    // to the window by the core's drawing checks.
    static void PollInput();
    void StopPolling();
    // True for the saver's own window, its covers and scenes: focus moving among them is
    // kept.
    bool Owns(HWND window) const;
    // Some view is building or drawing: the thread is away from its loop.
    bool AnyBusy() const;
    bool OwnFrameWanted() const;
    // Covers and scenes fit the monitors as they are now.
    void FollowMonitors();
    void BuildNextScene();

    HWND hwnd_ = nullptr;
    HICON icon_ = nullptr;
    HCURSOR cursor_ = nullptr;  // the transparent one of full screen; null hides it too
    std::unique_ptr<WglSurface> surface_;
    std::unique_ptr<ScreenCovers> covers_;
    std::unique_ptr<MonitorScenes> scenes_;  // null unless every monitor shows a scene
    sys::ProfileStore& store_;
    bool followPending_ = false;  // the monitors changed while a view was busy
    bool creating_ = false;       // inside WM_CREATE
    bool closePending_ = false;   // asked to close inside WM_CREATE
    bool fineTimer_ = false;      // the system's timer runs at 1 ms
};
