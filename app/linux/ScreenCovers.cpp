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

ScreenCovers::~ScreenCovers() = default;

void ScreenCovers::CoverMonitors() {
    // The saver's window is the primary monitor, whatever the server calls primary.
    std::vector<MonitorLayout::Monitor> monitors;
    for (const QRect& m : x11host::Monitors())
        monitors.push_back({{m.left(), m.top(), m.x() + m.width(), m.y() + m.height()}, false});
    monitors.push_back({{saverRect_.left(), saverRect_.top(), saverRect_.x() + saverRect_.width(),
                         saverRect_.y() + saverRect_.height()},
                        true});
    const MonitorLayout layout(monitors, saverRect_.width(), saverRect_.height());
    std::vector<QRect> wanted;
    for (const MonitorLayout::Rect& r : layout.Covers())
        wanted.emplace_back(r.left, r.top, r.Width(), r.Height());
    std::erase_if(covers_, [&wanted](const auto& cover) {
        return std::find(wanted.begin(), wanted.end(), cover->monitor) == wanted.end();
    });
    for (const QRect& monitor : wanted) {
        const bool covered = std::any_of(covers_.begin(), covers_.end(), [&monitor](const auto& c) {
            return c->monitor == monitor;
        });
        if (!covered) covers_.push_back(std::make_unique<ScreenCover>(saver_, monitor));
    }
}

void ScreenCovers::Cover(QScreen* screen) {
    if (!screen || screen == saver_.screen()) return;
    for (const auto& cover : covers_)
        if (cover->screen() == screen) return;
    covers_.push_back(std::make_unique<ScreenCover>(saver_, screen));
}

std::vector<uint32_t> ScreenCovers::WindowIds() const {
    std::vector<uint32_t> ids;
    for (const auto& cover : covers_) ids.push_back(static_cast<uint32_t>(cover->winId()));
    return ids;
}

void ScreenCovers::Release(QScreen* screen) {
    std::erase_if(covers_, [screen](const auto& cover) { return cover->screen() == screen; });
}

void ScreenCovers::FollowSaver(QScreen* screen) { Release(screen); }
