#pragma once

#include <QObject>
#include <QRect>
#include <cstdint>
#include <memory>
#include <vector>

class QScreen;
class SaverWnd;
class ScreenCover;
namespace sys {
class ProfileStore;
}

// The scene runs on one screen and every other one is covered black, on Wayland (each
// output) and on X11 (each monitor); screens that come while the saver runs are covered,
// and those that go are let go. A second scene would share the one thread's frame time
// with the first.
class ScreenCovers final : public QObject {
public:
    // Wayland: every output but the saver's.
    explicit ScreenCovers(SaverWnd& saver);
    // X11: every monitor outside `saverRect` (the screen's pixels), as the server lists
    // them now and after each change of its screens.
    ScreenCovers(SaverWnd& saver, const QRect& saverRect);
    ~ScreenCovers() override;

    // Once the saver's own scene is whole: every cover, and every monitor that comes
    // later, shows a scene of its own from `store`'s settings. A monitor whose scene
    // cannot be made stays black.
    void ShowScenes(sys::ProfileStore& store);

    int Count() const { return static_cast<int>(covers_.size()); }
    // The covers' native windows.
    std::vector<uint32_t> WindowIds() const;

private:
    void Cover(QScreen* screen);
    void Release(QScreen* screen);
    // The scene's screen went away and its window was moved: it takes the place of the
    // cover there, sized by the compositor.
    void FollowSaver(QScreen* screen);
    void CoverMonitors();
    // Puts a scene over each black cover, when scenes are wanted.
    void Upgrade();
    struct Scene {
        QRect monitor;
        QScreen* screen = nullptr;
        std::unique_ptr<SaverWnd> window;
    };
    void DropScene(Scene& scene);

    SaverWnd& saver_;
    QRect saverRect_;
    std::vector<std::unique_ptr<ScreenCover>> covers_;
    std::vector<Scene> scenes_;
    sys::ProfileStore* store_ = nullptr;  // set once scenes are wanted
    bool upgrading_ = false;
    int scenesMade_ = 0;
};
