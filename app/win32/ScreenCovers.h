#pragma once

#include <windows.h>

#include <vector>

#include "app/MonitorLayout.h"

class SaverWnd;

// The scene runs on the primary monitor; every other one gets a black, topmost window of
// its own, drawn by GDI, whose input is the saver's. Monitors that come, go or change
// size while the saver runs are followed.
class ScreenCovers {
public:
    // Covers the other monitors at once: the scene's start-up takes seconds.
    explicit ScreenCovers(SaverWnd& saver);
    ~ScreenCovers();
    ScreenCovers(const ScreenCovers&) = delete;
    ScreenCovers& operator=(const ScreenCovers&) = delete;

    // The monitors as the system reports them now.
    static MonitorLayout CurrentLayout();

    // Moves, adds and removes covers to fit the monitors as they are now.
    void Follow();
    int Count() const { return static_cast<int>(windows_.size()); }
    HWND Handle(int index) const { return windows_[index]; }
    bool Owns(HWND window) const;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND Make(const MonitorLayout::Rect& rect);
    void Release(HWND window);

    SaverWnd& saver_;
    std::vector<HWND> windows_;
};
