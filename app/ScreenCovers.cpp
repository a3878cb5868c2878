/*
 * Blacks out the screens the saver's window is not on, with a frameless full-screen window for
 * each, and passes the keys, mouse moves and focus losses of these windows on to the saver. Covers
 * are first made for the screens present at the start; Qt's signals then add and drop them as
 * screens come and go or the saver moves.
 */
#include "app/ScreenCovers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "app/SaverWnd.h"

ScreenCover::ScreenCover(SaverWnd& saver, QScreen* screen) : saver_(saver) {
    setTitle(QStringLiteral("Quorvane 2.0"));
    setFlags(Qt::Window | Qt::FramelessWindowHint);
    setCursor(Qt::BlankCursor);
    setScreen(screen);
    // Qt moves a window to the screen its geometry lies on; the compositor then
    // puts a full-screen window on the output it was asked for.
    setGeometry(screen->geometry());
    showFullScreen();
}

void ScreenCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
}

void ScreenCover::keyPressEvent(QKeyEvent* event) { saver_.KeyPressed(*event); }

void ScreenCover::mouseMoveEvent(QMouseEvent* event) { saver_.MouseMoved(*this, *event); }

void ScreenCover::focusOutEvent(QFocusEvent*) { saver_.FocusLost(); }

ScreenCovers::ScreenCovers(SaverWnd& saver) : saver_(saver) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != saver.screen()) Cover(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCovers::Cover);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCovers::Release);
    connect(&saver, &QWindow::screenChanged, this, &ScreenCovers::FollowSaver);
}

ScreenCovers::~ScreenCovers() = default;

void ScreenCovers::Cover(QScreen* screen) {
    // Runs for a screen reported later too, so the saver's own screen is tested here again.
    if (!screen || screen == saver_.screen()) return;
    for (const auto& cover : covers_)
        if (cover->screen() == screen) return;
    covers_.push_back(std::make_unique<ScreenCover>(saver_, screen));
}

void ScreenCovers::Release(QScreen* screen) {
    // Erasing the pointer destroys the cover window; for a screen without one nothing changes.
    std::erase_if(covers_, [screen](const auto& cover) { return cover->screen() == screen; });
}

void ScreenCovers::FollowSaver(QScreen* screen) { Release(screen); }
