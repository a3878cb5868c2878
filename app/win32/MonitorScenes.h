#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/MonitorLayout.h"
#include "app/SaverView.h"

class SaverWnd;
class WglSurface;
namespace sys {
class ProfileStore;
}

// With every monitor showing the scene: a scene of its own, at its monitor's size, on each
// monitor but the primary one. Its window is made hidden under the monitor's black cover
// and shown over it once the scene is whole; its input is the saver's, as a cover's is.
class MonitorScenes {
public:
    using Rect = MonitorLayout::Rect;

    MonitorScenes(SaverWnd& saver, sys::ProfileStore& store);
    ~MonitorScenes();
    MonitorScenes(const MonitorScenes&) = delete;
    MonitorScenes& operator=(const MonitorScenes&) = delete;

    // Of the covered places, the whole monitors: those take a scene.
    static std::vector<Rect> ScenePlaces(const MonitorLayout& layout,
                                         std::span<const MonitorLayout::Monitor> monitors);

    // The places that take a scene now; scenes elsewhere stay until DropUnwanted.
    void Want(std::vector<Rect> places);
    // A scene is shown at `place` and stays there.
    bool Shows(const Rect& place) const;
    void DropUnwanted();
    // A wanted place has no scene yet.
    bool Pending() const;
    // Builds the scene of the next place without one (seconds) and shows it with its first
    // frame, paused and steered as `primary` is. The place, for its cover to go; nothing
    // when the build failed or the run is ending.
    std::optional<Rect> BuildNext(const SaverView& primary);

    int Count() const { return static_cast<int>(scenes_.size()); }
    HWND Handle(int index) const { return scenes_[static_cast<size_t>(index)]->window; }
    SaverView& View(int index) const { return scenes_[static_cast<size_t>(index)]->view; }
    // Shown over its cover: its frames are drawn.
    bool Shown(int index) const { return scenes_[static_cast<size_t>(index)]->shown; }
    bool Owns(HWND window) const;
    bool Busy() const;

private:
    struct Entry {
        explicit Entry(sys::ProfileStore& store) : view(store) {}
        Rect place;
        HWND window = nullptr;
        std::unique_ptr<WglSurface> surface;
        SaverView view;
        bool shown = false;
    };

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Has(const Rect& place) const;
    // The scene goes, then its window.
    void Release(Entry& entry);

    SaverWnd& saver_;
    sys::ProfileStore& store_;
    std::vector<std::unique_ptr<Entry>> scenes_;
    std::vector<Rect> wanted_;
    int monitorsSeen_ = 0;  // each scene's number among the monitors, for its seed
};
