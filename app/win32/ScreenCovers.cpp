#include "app/win32/ScreenCovers.h"

#include <algorithm>

#include "app/win32/SaverWnd.h"

namespace {

constexpr wchar_t kClassName[] = L"QuorvaneScreenCover";
// Not the saver's own title: tools that look for the saver's window find that one only.
constexpr wchar_t kTitle[] = L"Quorvane 2.0 cover";

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(handle, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<MonitorLayout::Monitor>*>(list)->push_back(
            {{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

bool RegisterClassOnce(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    // No cursor: WM_SETCURSOR sets the saver's transparent one.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

}  // namespace

ScreenCovers::ScreenCovers(SaverWnd& saver) : saver_(saver) { Follow(CurrentLayout().Covers()); }

ScreenCovers::~ScreenCovers() {
    for (HWND window : windows_) Release(window);
}

std::vector<MonitorLayout::Monitor> ScreenCovers::CurrentMonitors() {
    std::vector<MonitorLayout::Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

MonitorLayout ScreenCovers::LayoutOf(std::span<const MonitorLayout::Monitor> monitors) {
    return MonitorLayout(monitors, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void ScreenCovers::Follow(std::span<const Rect> rects) {
    // A window already in place stays; the others are moved rather than made anew, so
    // none that had the focus goes and hands it to whatever lies below.
    std::vector<bool> placed(rects.size(), false);
    std::vector<bool> kept(windows_.size(), false);
    for (size_t w = 0; w < windows_.size(); ++w) {
        const auto same = std::find(rects.begin(), rects.end(), rects_[w]);
        if (same == rects.end() || placed[static_cast<size_t>(same - rects.begin())]) continue;
        placed[static_cast<size_t>(same - rects.begin())] = true;
        kept[w] = true;
    }
    size_t next = 0;  // the next rect without a window
    auto nextFree = [&] {
        while (next < rects.size() && placed[next]) ++next;
        return next;
    };
    for (size_t w = 0; w < windows_.size(); ++w) {
        if (kept[w] || nextFree() == rects.size()) continue;
        const Rect& r = rects[next];
        SetWindowPos(windows_[w], HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        InvalidateRect(windows_[w], nullptr, TRUE);
        rects_[w] = r;
        placed[next] = kept[w] = true;
    }
    for (size_t w = windows_.size(); w-- > 0;) {
        if (kept[w]) continue;
        Release(windows_[w]);
        windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(w));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(w));
    }
    while (nextFree() < rects.size()) {
        if (HWND made = Make(rects[next])) {
            windows_.push_back(made);
            rects_.push_back(rects[next]);
        }
        placed[next] = true;
    }
}

void ScreenCovers::Uncover(const Rect& rect) {
    for (size_t w = 0; w < windows_.size(); ++w) {
        if (!(rects_[w] == rect)) continue;
        Release(windows_[w]);
        windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(w));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(w));
        return;
    }
}

bool ScreenCovers::Owns(HWND window) const {
    return window && std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

HWND ScreenCovers::Make(const Rect& r) {
    if (!RegisterClassOnce(WindowProc)) return nullptr;
    // A tool window stays out of the task bar and the task switcher; it never takes the
    // activation from the saver's window, which has the keyboard.
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName,
                                  kTitle, WS_POPUP, r.left, r.top, r.Width(), r.Height(), nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Black now: the thread is about to spend seconds building the scene.
    UpdateWindow(window);
    return window;
}

void ScreenCovers::Release(HWND window) {
    // Messages of its end (focus, activation) are not the user's input.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

LRESULT CALLBACK ScreenCovers::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ScreenCovers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(hwnd, message, wParam, lParam);
}

LRESULT ScreenCovers::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Input here may end the saver and free this object with its windows: nothing of it
    // is touched after the saver has had the message.
    LRESULT result = 0;
    if (saver_.HandleInput(hwnd, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(hwnd, &paint);
            FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_CLOSE:
            // Closing a cover is closing the saver.
            PostMessageW(saver_.Handle(), WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
