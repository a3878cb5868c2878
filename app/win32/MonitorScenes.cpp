#include "app/win32/MonitorScenes.h"

#include <algorithm>

#include "app/win32/SaverWnd.h"
#include "platform/win32/WglSurface.h"
#include "scene/Scene.h"
#include "system/Quit.h"

namespace {

constexpr wchar_t kClassName[] = L"QuorvaneMonitorScene";
// Not the saver's own title: tools that look for the saver's window find that one only.
constexpr wchar_t kTitle[] = L"Quorvane 2.0 scene";

bool RegisterClassOnce(WNDPROC procedure) {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Own DC: the GL context keeps the device context for the window's life. No cursor
    // (WM_SETCURSOR sets the saver's), no brush (nothing is erased under the picture).
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    registered = RegisterClassExW(&wc) != 0;
    return registered;
}

}  // namespace

MonitorScenes::MonitorScenes(SaverWnd& saver, sys::ProfileStore& store)
    : saver_(saver), store_(store) {}

MonitorScenes::~MonitorScenes() {
    for (auto& entry : scenes_) Release(*entry);
}

std::vector<MonitorScenes::Rect> MonitorScenes::ScenePlaces(
    const MonitorLayout& layout, std::span<const MonitorLayout::Monitor> monitors) {
    // A band of a monitor that overlaps the primary one stays black: a picture there would
    // be cut off by the primary one's.
    std::vector<Rect> places;
    for (const Rect& cover : layout.Covers())
        if (std::any_of(monitors.begin(), monitors.end(),
                        [&cover](const MonitorLayout::Monitor& m) { return m.rect == cover; }))
            places.push_back(cover);
    return places;
}

void MonitorScenes::Want(std::vector<Rect> places) { wanted_ = std::move(places); }

bool MonitorScenes::Shows(const Rect& place) const {
    const bool wanted = std::find(wanted_.begin(), wanted_.end(), place) != wanted_.end();
    return wanted && std::any_of(scenes_.begin(), scenes_.end(),
                                 [&place](const auto& e) { return e->shown && e->place == place; });
}

bool MonitorScenes::Has(const Rect& place) const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [&place](const auto& e) { return e->place == place; });
}

void MonitorScenes::DropUnwanted() {
    for (size_t i = scenes_.size(); i-- > 0;) {
        if (std::find(wanted_.begin(), wanted_.end(), scenes_[i]->place) != wanted_.end()) continue;
        Release(*scenes_[i]);
        scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool MonitorScenes::Pending() const {
    return std::any_of(wanted_.begin(), wanted_.end(),
                       [this](const Rect& place) { return !Has(place); });
}

std::optional<MonitorScenes::Rect> MonitorScenes::BuildNext(const SaverView& primary) {
    const auto place =
        std::find_if(wanted_.begin(), wanted_.end(), [this](const Rect& p) { return !Has(p); });
    if (place == wanted_.end() || !RegisterClassOnce(WindowProc)) return std::nullopt;
    const Rect r = *place;
    auto entry = std::make_unique<Entry>(store_);
    entry->place = r;
    entry->view.modeName = primary.modeName;
    // A world of its own, replayed by the same seed.
    entry->view.monitor = ++monitorsSeen_;
    entry->view.clientWidth = r.Width();
    entry->view.clientHeight = r.Height();
    // Hidden until its scene is whole; like a cover it never takes the activation, so the
    // keyboard stays with the saver's window.
    entry->window =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, kTitle,
                        WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r.left, r.top, r.Width(),
                        r.Height(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Listed before it is built, so the place is not tried again and its input is polled
    // during the build; a window that could not be made leaves the monitor black.
    Entry& e = *scenes_.emplace_back(std::move(entry));
    if (!e.window) return std::nullopt;
    SetWindowLongPtrW(e.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    e.surface = std::make_unique<WglSurface>(e.window, WglSurface::Show::Later);
    if (!e.view.Build(e.surface.get()) || sys::QuitRequested() || sys::DrawingStopped())
        return std::nullopt;
    // P and F steer every scene together.
    e.view.running = primary.running;
    if (primary.GetScene())
        e.view.GetScene()->settings.showStatistics = primary.GetScene()->settings.showStatistics;
    e.view.Started();
    SetWindowPos(e.window, HWND_TOPMOST, r.left, r.top, r.Width(), r.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    e.view.Frame();
    e.shown = true;
    return r;
}

bool MonitorScenes::Owns(HWND window) const {
    return window && std::any_of(scenes_.begin(), scenes_.end(),
                                 [window](const auto& e) { return e->window == window; });
}

bool MonitorScenes::Busy() const {
    return std::any_of(scenes_.begin(), scenes_.end(),
                       [](const auto& e) { return e->view.Busy(); });
}

void MonitorScenes::Release(Entry& entry) {
    entry.view.Destroy();
    entry.surface.reset();
    if (entry.window) {
        // Messages of its end (focus, activation) are not the user's input.
        SetWindowLongPtrW(entry.window, GWLP_USERDATA, 0);
        DestroyWindow(entry.window);
        entry.window = nullptr;
    }
}

LRESULT CALLBACK MonitorScenes::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MonitorScenes*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->OnMessage(hwnd, message, wParam, lParam);
}

LRESULT MonitorScenes::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Input here may end the saver and free this object with its windows: nothing of it
    // is touched after the saver has had the message.
    LRESULT result = 0;
    if (saver_.HandleInput(hwnd, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_SIZE:
            for (auto& e : scenes_)
                if (e->window == hwnd) saver_.Resize(e->view, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_PAINT:
            // Frames come from the message loop.
            ValidateRect(hwnd, nullptr);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_CLOSE:
            // Closing a scene's window is closing the saver.
            PostMessageW(saver_.Handle(), WM_CLOSE, 0, 0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
