#include "app/linux/ScreenCover.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include "app/linux/SaverWnd.h"
#include "app/linux/ScanOutBlocker.h"

ScreenCover::ScreenCover(SaverWnd& saver, QScreen* screen) : saver_(saver) {
    setTitle(QStringLiteral("Quorvane 2.0"));
    // Above everything, as the saver's own window is (X11; a compositor's full screen is).
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setCursor(Qt::BlankCursor);
    setScreen(screen);
    // Qt moves a window to the screen its geometry lies on; the compositor then
    // puts a full-screen window on the output it was asked for.
    setGeometry(screen->geometry());
    showFullScreen();
    new ScanOutBlocker(this);  // a child window: the cover owns it
}

ScreenCover::ScreenCover(SaverWnd& saver, const QRect& monitorRect)
    : monitor(monitorRect), saver_(saver) {
    setTitle(QStringLiteral("Quorvane 2.0"));
    // Placed where the monitor is, whatever screens Qt knows of (it may know one for
    // several heads), and kept above everything without a window manager's say.
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::BypassWindowManagerHint);
    setCursor(Qt::BlankCursor);
    const qreal ratio = devicePixelRatio();
    setGeometry(QRect(qRound(monitorRect.x() / ratio), qRound(monitorRect.y() / ratio),
                      qCeil(monitorRect.width() / ratio), qCeil(monitorRect.height() / ratio)));
    show();
}

void ScreenCover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
}

void ScreenCover::keyPressEvent(QKeyEvent* event) { saver_.KeyPressed(*event); }

void ScreenCover::mouseMoveEvent(QMouseEvent* event) { saver_.MouseMoved(*this, *event); }

void ScreenCover::focusOutEvent(QFocusEvent*) { saver_.FocusLost(); }
