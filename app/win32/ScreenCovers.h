#pragma once

#include <windows.h>

#include <span>
#include <vector>

#include "app/MonitorLayout.h"

class SaverWnd;

// The scene runs on the primary monitor; every other one gets a black, topmost window of
// its own, drawn by GDI, whose input is the saver's. Monitors that come, go or change
// size while the saver runs are followed.
class ScreenCovers {
public:
    using Rect = MonitorLayout::Rect;

    // Covers the other monitors at once: the scene's start-up takes seconds.
    explicit ScreenCovers(SaverWnd& saver);
    ~ScreenCovers();
    ScreenCovers(const ScreenCovers&) = delete;
    ScreenCovers& operator=(const ScreenCovers&) = delete;

    // The monitors as the system reports them now, and where the saver's windows go there.
    static std::vector<MonitorLayout::Monitor> CurrentMonitors();
    static MonitorLayout LayoutOf(std::span<const MonitorLayout::Monitor> monitors);
    static MonitorLayout CurrentLayout() { return LayoutOf(CurrentMonitors()); }

    // Moves, adds and removes covers so that exactly `rects` are covered.
    void Follow(std::span<const Rect> rects);
    // The cover of `rect` goes: a scene shows there now.
    void Uncover(const Rect& rect);
    int Count() const { return static_cast<int>(windows_.size()); }
    HWND Handle(int index) const { return windows_[index]; }
    bool Owns(HWND window) const;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND Make(const Rect& rect);
    void Release(HWND window);

    SaverWnd& saver_;
    std::vector<HWND> windows_;
    std::vector<Rect> rects_;  // where each window is
};
