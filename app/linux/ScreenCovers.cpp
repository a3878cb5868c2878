#include "app/linux/ScreenCovers.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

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
    std::vector<QRect> wanted;
    for (const QRect& monitor : x11host::Monitors())
        // One inside the saver's own (the same monitor, or a mirror of it) needs none.
        if (!saverRect_.contains(monitor) &&
            std::find(wanted.begin(), wanted.end(), monitor) == wanted.end())
            wanted.push_back(monitor);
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
