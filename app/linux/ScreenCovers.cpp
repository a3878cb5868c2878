/*
 * Keeps black covers, or scenes of their own, on the monitors the saver's window does not use. One
 * constructor follows Qt's screens, the other compares rectangles listed by the X server, and a
 * null saverRect_ later tells the two apart. Both fill covers_, from which Upgrade moves monitors
 * one at a time to scenes_ once ShowScenes has set store_. Screen signals can arrive while Upgrade
 * runs, so either list may change under it.
 */
#include "app/linux/ScreenCovers.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "app/MonitorLayout.h"
#include "app/linux/SaverWnd.h"
#include "app/linux/ScreenCover.h"
#include "platform/x11/X11Host.h"

ScreenCovers::ScreenCovers(SaverWnd& saver) : saver_(saver) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != saver.screen()) Cover(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCovers::Cover);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCovers::Release);
    connect(&saver, &QWindow::screenChanged, this, &ScreenCovers::FollowSaver);
}

ScreenCovers::ScreenCovers(SaverWnd& saver, const QRect& saverRect)
    : saver_(saver), saverRect_(saverRect) {
    CoverMonitors();
    // RandR tells of monitors that come, go or change; Qt passes it on as screens.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCovers::CoverMonitors);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCovers::CoverMonitors);
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, &ScreenCovers::CoverMonitors);
}

ScreenCovers::~ScreenCovers() {
    // DropScene calls into saver_, so the saver's window must outlive this object.
    for (Scene& scene : scenes_) DropScene(scene);
}

// Leaves the entry in place with a null window, so callers can drop while looping over scenes_ and
// erase the empty entries afterwards. A second call on such an entry does nothing.
void ScreenCovers::DropScene(Scene& scene) {
    if (!scene.window) return;
    saver_.RemoveCompanion(scene.window.get());
    scene.window->DestroyWindow();
    scene.window.reset();
}

// Until store_ is set Upgrade returns at once and covers stay black; from here on Cover and
// CoverMonitors start scenes too.
void ScreenCovers::ShowScenes(sys::ProfileStore& store) {
    store_ = &store;
    Upgrade();
}

void ScreenCovers::Upgrade() {
    // A cover added while a scene starts calls this again from inside the loop below; the flag
    // turns that nested call away.
    if (!store_ || upgrading_) return;
    upgrading_ = true;
    // A scene's start runs the event loop: covers may come and go meanwhile, so each
    // round looks afresh for one still black.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < covers_.size(); ++i) {
            ScreenCover* cover = covers_[i].get();
            const bool wayland = saverRect_.isNull();
            QScreen* screen = wayland ? cover->screen() : nullptr;
            QRect rect = cover->monitor;
            if (wayland) {
                // A Wayland cover has no rectangle of its own, so its screen's logical one is
                // scaled to pixels: 1536 wide at ratio 1.25 gives 1920.
                const QRect logical = screen->geometry();
                const qreal ratio = screen->devicePixelRatio();
                rect = QRect(qRound(logical.x() * ratio), qRound(logical.y() * ratio),
                             qRound(logical.width() * ratio), qRound(logical.height() * ratio));
            }
            auto window = std::make_unique<SaverWnd>(*store_, saver_);
            window->view.modeName = "Saver";
            // Failed attempts use up a number too: if the first of two covers fails as 1 and the
            // second succeeds as 2, the first is tried again as 3.
            window->view.monitor = ++scenesMade_;
            window->view.clientWidth = rect.width();
            window->view.clientHeight = rect.height();
            if (screen) window->setScreen(screen);
            if (!window->Create(rect, nullptr) || !window->view.GetScene()) {
                window->DestroyWindow();
                continue;
            }
            saver_.AddCompanion(window.get());
            // The cover goes once the scene is over it, so the desktop never shows between.
            const auto at = std::find_if(covers_.begin(), covers_.end(),
                                         [cover](const auto& c) { return c.get() == cover; });
            // The cover may have been deleted during Create, so its old pointer is only compared,
            // not followed.
            if (at != covers_.end()) {
                scenes_.push_back({(*at)->monitor, screen, std::move(window)});
                covers_.erase(at);
            } else {
                // Its monitor went while the scene started.
                Scene gone{rect, screen, std::move(window)};
                DropScene(gone);
            }
            // Erasing shifted the indexes, so the scan starts over; it ends with a round that
            // starts no scene.
            again = true;
            break;
        }
    }
    upgrading_ = false;
}

void ScreenCovers::CoverMonitors() {
    // The saver's window is the primary monitor, whatever the server calls primary.
    std::vector<MonitorLayout::Monitor> monitors;
    // The far edges are exclusive, which QRect::right() is not: x 1920 and width 1920 give 3840,
    // not 3839.
    for (const QRect& m : x11host::Monitors())
        monitors.push_back({{m.left(), m.top(), m.x() + m.width(), m.y() + m.height()}, false});
    monitors.push_back({{saverRect_.left(), saverRect_.top(), saverRect_.x() + saverRect_.width(),
                         saverRect_.y() + saverRect_.height()},
                        true});
    const MonitorLayout layout(monitors, saverRect_.width(), saverRect_.height());
    std::vector<QRect> wanted;
    for (const MonitorLayout::Rect& r : layout.Covers())
        wanted.emplace_back(r.left, r.top, r.Width(), r.Height());
    // Monitors are matched by their exact rectangle, so one that changes size loses its old cover
    // or scene and gets a new cover.
    const auto unwanted = [&wanted](const QRect& monitor) {
        return std::find(wanted.begin(), wanted.end(), monitor) == wanted.end();
    };
    std::erase_if(covers_, [&](const auto& cover) { return unwanted(cover->monitor); });
    for (Scene& scene : scenes_)
        if (unwanted(scene.monitor)) DropScene(scene);
    std::erase_if(scenes_, [](const Scene& scene) { return !scene.window; });
    for (const QRect& monitor : wanted) {
        const bool covered =
            std::any_of(covers_.begin(), covers_.end(),
                        [&monitor](const auto& c) { return c->monitor == monitor; }) ||
            std::any_of(scenes_.begin(), scenes_.end(),
                        [&monitor](const Scene& s) { return s.monitor == monitor; });
        if (!covered) covers_.push_back(std::make_unique<ScreenCover>(saver_, monitor));
    }
    Upgrade();
}

void ScreenCovers::Cover(QScreen* screen) {
    if (!screen || screen == saver_.screen()) return;
    for (const auto& cover : covers_)
        if (cover->screen() == screen) return;
    for (const Scene& scene : scenes_)
        if (scene.screen == screen) return;
    covers_.push_back(std::make_unique<ScreenCover>(saver_, screen));
    Upgrade();
}

// Lists covers only, not scenes; winId() makes Qt create the native window if there is none yet.
std::vector<uint32_t> ScreenCovers::WindowIds() const {
    std::vector<uint32_t> ids;
    for (const auto& cover : covers_) ids.push_back(static_cast<uint32_t>(cover->winId()));
    return ids;
}

void ScreenCovers::Release(QScreen* screen) {
    std::erase_if(covers_, [screen](const auto& cover) { return cover->screen() == screen; });
    for (Scene& scene : scenes_)
        if (scene.screen == screen) DropScene(scene);
    std::erase_if(scenes_, [](const Scene& scene) { return !scene.window; });
}

void ScreenCovers::FollowSaver(QScreen* screen) { Release(screen); }
