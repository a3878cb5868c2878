#include "app/linux/ScreenCover.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include "app/linux/SaverWnd.h"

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
