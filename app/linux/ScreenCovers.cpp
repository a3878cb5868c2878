#include "app/linux/ScreenCovers.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/linux/SaverWnd.h"
#include "app/linux/ScreenCover.h"

ScreenCovers::ScreenCovers(SaverWnd& saver) : saver_(saver) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != saver.screen()) Cover(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCovers::Cover);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCovers::Release);
    connect(&saver, &QWindow::screenChanged, this, &ScreenCovers::FollowSaver);
}

ScreenCovers::~ScreenCovers() = default;

void ScreenCovers::Cover(QScreen* screen) {
    if (!screen || screen == saver_.screen()) return;
    for (const auto& cover : covers_)
        if (cover->screen() == screen) return;
    covers_.push_back(std::make_unique<ScreenCover>(saver_, screen));
}

void ScreenCovers::Release(QScreen* screen) {
    std::erase_if(covers_, [screen](const auto& cover) { return cover->screen() == screen; });
}

void ScreenCovers::FollowSaver(QScreen* screen) { Release(screen); }
