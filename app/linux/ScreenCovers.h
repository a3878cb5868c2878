#pragma once

#include <QObject>
#include <memory>
#include <vector>

class QScreen;
class SaverWnd;
class ScreenCover;

// Where the compositor places windows per output (Wayland), the scene runs on one screen
// and every other one is covered black; screens that come while the saver runs are
// covered, and those that go are let go. A second scene would share the one thread's
// frame time with the first.
class ScreenCovers final : public QObject {
public:
    explicit ScreenCovers(SaverWnd& saver);
    ~ScreenCovers() override;

    int Count() const { return static_cast<int>(covers_.size()); }

private:
    void Cover(QScreen* screen);
    void Release(QScreen* screen);
    // The scene's screen went away and its window was moved: it takes the place of the
    // cover there, sized by the compositor.
    void FollowSaver(QScreen* screen);

    SaverWnd& saver_;
    std::vector<std::unique_ptr<ScreenCover>> covers_;
};
