#pragma once

#include <QRasterWindow>

class QScreen;
class SaverWnd;

// One black full-screen window on a screen the scene does not run on. Its input goes to
// the saver window's rules, so a key, the mouse or the focus ends the saver there too.
class ScreenCover final : public QRasterWindow {
public:
    ScreenCover(SaverWnd& saver, QScreen* screen);
    // X11: over `monitor`, in the screen's pixels, left alone by any window manager.
    ScreenCover(SaverWnd& saver, const QRect& monitor);

    QRect monitor;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    SaverWnd& saver_;
};
