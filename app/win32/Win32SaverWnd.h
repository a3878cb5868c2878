#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/InputRules.h"
#include "scene/FramePacer.h"

class Scene;
class WglSurface;
namespace sys {
class ProfileStore;
}

// The one window of full-screen and preview mode on Win32: builds the scene while it is
// created, draws a frame whenever the message loop has nothing else to do, and applies
// the exit rules.
class Win32SaverWnd {
public:
    explicit Win32SaverWnd(sys::ProfileStore& store);
    ~Win32SaverWnd();
    Win32SaverWnd(const Win32SaverWnd&) = delete;
    Win32SaverWnd& operator=(const Win32SaverWnd&) = delete;

    // Creates the window on `rect` with the given styles, a child of `parent` when one is
    // given. Shows "CreateEx Error" and returns false on failure.
    bool Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent);
    // Deletes the scene (and with it the GL context), then the window.
    void DestroyWindow();

    // True while a frame should be drawn; false lets the loop sleep until a message comes.
    bool WantsFrame() const;
    // One frame.
    void OnPaint();
    // Milliseconds until the frame budget lets the next frame start; 0 when it may now.
    DWORD MsUntilNextFrame() const;

    bool FullScreen() const { return modeName == "Saver"; }
    HWND Handle() const { return hwnd_; }
    Scene* GetScene() const { return scene_.get(); }

    int clientWidth = 0;
    int clientHeight = 0;
    std::string modeName;
    bool running = false;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    // The frame budget for a client area of this size.
    void UpdateFramePeriod(int width, int height);
    void Apply(input::KeyAction action);
    // Sends the close message to the window itself; while the scene is drawn or built,
    // stops the drawing and posts it instead, for the loop to handle.
    void Close();
    // Full screen: input that waits while the thread is busy drawing or building, handed
    // to the window by the core's drawing checks.
    static void PollInput();
    void StopPolling();

    sys::ProfileStore& store_;
    HWND hwnd_ = nullptr;
    HICON icon_ = nullptr;
    HCURSOR cursor_ = nullptr;  // the transparent one of full screen; null hides it too
    std::unique_ptr<WglSurface> surface_;
    std::unique_ptr<Scene> scene_;
    FramePacer pacer_;
    int64_t nextFrameAt_ = 0;  // steady clock, ns
    int frameDelay_ = 0;       // microseconds
    int maxFps_ = 0;
    bool building_ = false;      // inside OnCreate: size changes wait for the scene
    bool busy_ = false;          // building or drawing: the scene must not go now
    bool closePending_ = false;  // asked to close inside WM_CREATE
    int pendingWidth_ = 0;       // a size that came during a frame
    int pendingHeight_ = 0;
};
