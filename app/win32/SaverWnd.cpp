#include "app/win32/SaverWnd.h"

#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>

#include "app/win32/MonitorScenes.h"
#include "app/win32/ScreenCovers.h"
#include "platform/win32/ResourceIcon.h"
#include "platform/win32/WglSurface.h"
#include "resources/ResourceIds.h"
#include "system/Alerts.h"
#include "system/DisplayModes.h"
#include "system/Quit.h"
#include "system/Resources.h"

namespace {

constexpr wchar_t kClassName[] = L"QuorvaneSaverWnd";
constexpr wchar_t kTitle[] = L"Quorvane 2.0";

// Long enough apart that a frame loses nothing to it, close enough for a key to feel
// answered.
constexpr double kInputPollMs = 50;

// Posted on a change of the monitors, so the covers change where no drawing check or
// input poll walks their list.
constexpr UINT kFollowMonitors = WM_APP + 1;

void DispatchWaitingInput(HWND window) {
    MSG msg;
    while (PeekMessageW(&msg, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) DispatchMessageW(&msg);
    while (PeekMessageW(&msg, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
        DispatchMessageW(&msg);
}

// The full-screen window, whose input the drawing checks look at.
SaverWnd* polledWindow = nullptr;

bool RegisterClassOnce(WNDPROC procedure, HICON icon) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Own DC: the GL context keeps the device context for the window's life.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    // The small one Windows takes from the same icon group.
    wc.hIcon = icon;
    // No cursor: full screen sets its transparent one on WM_SETCURSOR, a preview shows
    // its host's. No brush: nothing may be erased under the GL picture.
    wc.lpszClassName = kClassName;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

DWORD MsUntilFrame(const SaverView& view) {
    if (view.FramePeriod() == 0) return 0;
    const int64_t wait = view.NextFrameAt() - SaverView::Now();
    return wait <= 0 ? 0 : static_cast<DWORD>((wait + 999999) / 1000000);
}

}  // namespace

SaverWnd::SaverWnd(sys::ProfileStore& store) : view(store), store_(store) {
    // Shared with every other user of the program's icon: never destroyed.
    icon_ = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(res::kIcon));
}

SaverWnd::~SaverWnd() {
    StopPolling();
    scenes_.reset();
    view.Destroy();
    surface_.reset();
    covers_.reset();
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
    if (cursor_) DestroyCursor(cursor_);
}

bool SaverWnd::Create(DWORD exStyle, DWORD style, const RECT& rect, HWND parent) {
    if (FullScreen())
        cursor_ = IconFromBitmapResource(sys::GetResources().FindCursor(res::kCursor), true);
    HWND created = nullptr;
    if (RegisterClassOnce(WindowProc, icon_)) {
        created =
            CreateWindowExW(exStyle, kClassName, kTitle, style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                            rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                            parent, nullptr, GetModuleHandleW(nullptr), this);
    }
    if (!created) {
        sys::GetAlerts().Show("Can't initalise Window ..", "CreateEx Error", sys::AlertIcon::Error);
        return false;
    }
    // The first size notification follows creation; those during it came before the scene
    // was whole.
    // A key during the start-up has stopped it: the close waits in the queue.
    if (view.GetScene() && view.running && !sys::QuitRequested() && !sys::DrawingStopped()) {
        view.Started();
        FollowFramePeriod();
    }
    return true;
}

void SaverWnd::OnCreate() {
    surface_ = std::make_unique<WglSurface>(
        hwnd_, FullScreen() ? WglSurface::Show::Foreground : WglSurface::Show::InPlace);
    view.Build(surface_.get());
}

void SaverWnd::Resize(SaverView& target, int width, int height) {
    target.Resize(width, height);
    // A size can come while another view builds or draws (a peek delivers the messages
    // sent to any window): that one goes on in its own context.
    if (view.Busy() && &view != &target) view.MakeCurrent();
    if (scenes_)
        for (int i = 0; i < scenes_->Count(); ++i)
            if (SaverView& other = scenes_->View(i); other.Busy() && &other != &target)
                other.MakeCurrent();
}

void SaverWnd::DestroyWindow() {
    StopPolling();
    scenes_.reset();
    view.Destroy();
    surface_.reset();
    covers_.reset();
    if (hwnd_) ::DestroyWindow(hwnd_);
}

void SaverWnd::CoverOtherMonitors(bool scenes) {
    covers_ = std::make_unique<ScreenCovers>(*this);
    if (!scenes) return;
    scenes_ = std::make_unique<MonitorScenes>(*this, store_);
    FollowMonitors();
}

void SaverWnd::FollowMonitors() {
    followPending_ = false;
    const std::vector<MonitorLayout::Monitor> monitors = ScreenCovers::CurrentMonitors();
    const MonitorLayout layout = ScreenCovers::LayoutOf(monitors);
    std::vector<MonitorLayout::Rect> black = layout.Covers();
    if (scenes_) {
        scenes_->Want(MonitorScenes::ScenePlaces(layout, monitors));
        std::erase_if(black, [this](const MonitorLayout::Rect& r) { return scenes_->Shows(r); });
    }
    // Black first, then the scenes of gone or moved monitors go: nothing shows between.
    if (covers_) covers_->Follow(black);
    if (scenes_) scenes_->DropUnwanted();
}

void SaverWnd::BuildNextScene() {
    const std::optional<MonitorLayout::Rect> shown = scenes_->BuildNext(view);
    // The scene is over its cover and has drawn its first frame.
    if (shown && covers_) covers_->Uncover(*shown);
    // The seconds of the build were seen by nobody as animation.
    view.ResumeAnimation();
    for (int i = 0; i < scenes_->Count(); ++i) scenes_->View(i).ResumeAnimation();
}

bool SaverWnd::Owns(HWND window) const {
    return window && (window == hwnd_ || (covers_ && covers_->Owns(window)) ||
                      (scenes_ && scenes_->Owns(window)));
}

bool SaverWnd::AnyBusy() const { return view.Busy() || (scenes_ && scenes_->Busy()); }

bool SaverWnd::OwnFrameWanted() const {
    return hwnd_ && view.CanDraw() && IsWindowVisible(hwnd_) && !IsIconic(hwnd_);
}

bool SaverWnd::WantsFrame() const {
    if (OwnFrameWanted()) return true;
    if (!scenes_) return false;
    if (followPending_) return true;
    for (int i = 0; i < scenes_->Count(); ++i)
        if (scenes_->Shown(i) && scenes_->View(i).CanDraw()) return true;
    return false;
}

void SaverWnd::OnPaint() {
    if (!scenes_) {
        if (!OwnFrameWanted()) return;
        view.Frame();
        FollowFramePeriod();
        return;
    }
    if (followPending_ && !AnyBusy()) FollowMonitors();
    if (OwnFrameWanted() && MsUntilFrame(view) == 0) view.Frame();
    for (int i = 0; i < scenes_->Count(); ++i) {
        SaverView& other = scenes_->View(i);
        if (scenes_->Shown(i) && other.CanDraw() && MsUntilFrame(other) == 0) other.Frame();
    }
    // One at a time, between frames, once the primary monitor's scene runs.
    if (OwnFrameWanted() && scenes_->Pending()) BuildNextScene();
    FollowFramePeriod();
}

DWORD SaverWnd::MsUntilNextFrame() const {
    if (!scenes_) return MsUntilFrame(view);
    if (followPending_ || (OwnFrameWanted() && scenes_->Pending())) return 0;
    DWORD wait = OwnFrameWanted() ? MsUntilFrame(view) : INFINITE;
    for (int i = 0; i < scenes_->Count(); ++i)
        if (scenes_->Shown(i) && scenes_->View(i).CanDraw())
            wait = std::min(wait, MsUntilFrame(scenes_->View(i)));
    return wait;
}

void SaverWnd::FollowFramePeriod() {
    // The waits between paced frames are a few milliseconds long; the default tick of
    // 15.6 ms would blur them. Windows undoes it when the process ends.
    if (fineTimer_) return;
    bool paced = view.FramePeriod() > 0;
    if (scenes_)
        for (int i = 0; i < scenes_->Count(); ++i) paced |= scenes_->View(i).FramePeriod() > 0;
    if (paced) {
        timeBeginPeriod(1);
        fineTimer_ = true;
    }
}

void SaverWnd::Close() {
    if (!hwnd_) return;
    // Inside WM_CREATE the close waits for it to end: a window destroyed during its own
    // creation is reported as one that could not be made (a focus lost to a start-up
    // message box did that), and one posted would come back at once from the box's loop.
    if (creating_) {
        sys::StopDrawing();
        closePending_ = true;
        return;
    }
    if (AnyBusy()) {
        sys::StopDrawing();
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return;
    }
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void SaverWnd::StopPolling() {
    if (polledWindow != this) return;
    sys::SetInputPoll(nullptr, 0);
    polledWindow = nullptr;
}

void SaverWnd::PollInput() {
    SaverWnd* self = polledWindow;
    // Only for a thread kept from its loop: between frames the loop has the input, and a
    // key handled here then would destroy the window under the caller's feet.
    if (!self || !self->hwnd_ || !self->AnyBusy()) return;
    // Peeking also delivers messages sent to the window (focus, activation) and, under
    // Wine, reads the display's events at all. A key or a move over a cover counts too.
    DispatchWaitingInput(self->hwnd_);
    if (const ScreenCovers* covers = self->covers_.get())
        for (int i = 0; i < covers->Count(); ++i) DispatchWaitingInput(covers->Handle(i));
    if (const MonitorScenes* scenes = self->scenes_.get())
        for (int i = 0; i < scenes->Count(); ++i) DispatchWaitingInput(scenes->Handle(i));
}

LRESULT CALLBACK SaverWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SaverWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self && message == WM_NCCREATE) {
        self = static_cast<SaverWnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) self->hwnd_ = nullptr;
    return result;
}

bool SaverWnd::HandleInput(const void* window, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT& result) {
    const bool fullScreen = FullScreen();
    result = 0;
    switch (message) {
        case WM_SETCURSOR:
            if (!fullScreen) return false;
            SetCursor(cursor_);
            result = TRUE;
            return true;
        case WM_KEYDOWN:
            if (view.KeyDown(static_cast<int>(wParam))) {
                Close();
            } else if (scenes_) {
                // P and F: every monitor's scene is steered as the primary one's.
                for (int i = 0; i < scenes_->Count(); ++i)
                    scenes_->View(i).KeyDown(static_cast<int>(wParam));
            }
            return true;
        case WM_SYSKEYDOWN:
        case WM_SYSCHAR:
            if (view.SystemKey()) Close();
            return true;
        case WM_KILLFOCUS:
            // The focus going to a cover, or from one to the saver's window, stays ours.
            if (!Owns(reinterpret_cast<HWND>(wParam)) && view.FocusLost()) Close();
            return true;
        case WM_ACTIVATEAPP:
            // Another program took over the screen, perhaps without our window ever having
            // had the keyboard focus. Every top-level window of ours hears it: the saver's
            // own answers for them all.
            if (window != this) return false;
            if (!wParam && static_cast<DWORD>(lParam) != GetCurrentThreadId() && view.FocusLost())
                Close();
            return true;
        case WM_MOUSEMOVE:
            // Each window's own pixels: the first move in another one counts from there.
            if (view.MouseMoved(window, static_cast<float>(GET_X_LPARAM(lParam)),
                                static_cast<float>(GET_Y_LPARAM(lParam))))
                Close();
            return true;
        case WM_SYSCOMMAND: {
            // The low four bits are the system's own.
            const WPARAM command = wParam & 0xFFF0;
            return (command == SC_SCREENSAVE || command == SC_CLOSE) &&
                   input::SwallowCloseRequest(fullScreen);
        }
        default:
            return false;
    }
}

LRESULT SaverWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleInput(this, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_CREATE:
            if (FullScreen()) {
                polledWindow = this;
                sys::SetInputPoll(&SaverWnd::PollInput, kInputPollMs);
            }
            creating_ = true;
            OnCreate();
            creating_ = false;
            if (closePending_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
            closePending_ = false;
            return 0;
        case WM_SIZE:
            // One during the start-up or a frame takes effect when it is over.
            Resize(view, LOWORD(lParam), HIWORD(lParam));
            FollowFramePeriod();
            return 0;
        case WM_PAINT:
            // Frames come from the message loop whenever it is idle; a paint request only
            // needs the update region cleared, or it would keep arriving.
            ValidateRect(hwnd_, nullptr);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_DISPLAYCHANGE:
            // The scene's window keeps the primary monitor; the covers and scenes follow
            // the others.
            if (covers_) PostMessageW(hwnd_, kFollowMonitors, 0, 0);
            break;
        case kFollowMonitors:
            // A scene goes only between frames and builds; covers alone may move at once.
            if (scenes_ && AnyBusy())
                followPending_ = true;
            else
                FollowMonitors();
            return 0;
        case WM_CLOSE:
            // Sent by another program while we draw: the scene goes once the frame stops.
            if (AnyBusy() || creating_) {
                Close();
                return 0;
            }
            DestroyWindow();
            return 0;
        case WM_DESTROY:
            // A preview's host destroyed its window and ours with it: the scene goes while
            // its window still exists.
            StopPolling();
            scenes_.reset();
            view.Destroy();
            surface_.reset();
            covers_.reset();
            // The screen's mode comes back with the window, whatever happens on the way out.
            if (FullScreen())
                if (sys::DisplayModes* modes = sys::GetDisplayModes()) modes->Restore();
            // The main window is gone: the message loop ends.
            sys::RequestQuit(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
