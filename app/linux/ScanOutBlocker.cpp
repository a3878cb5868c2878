/*
 * Keeps a one-by-one raster child window filled with a transparent pixel; the expose event and a
 * direct call to Paint take the same drawing path.
 */
#include "app/linux/ScanOutBlocker.h"

#include <QPainter>

ScanOutBlocker::ScanOutBlocker(QWindow* window) : QWindow(window), store_(this) {
    setFlags(Qt::SubWindow | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    setSurfaceType(QSurface::RasterSurface);
    QSurfaceFormat format = requestedFormat();
    format.setAlphaBufferSize(8);
    setFormat(format);
    setGeometry(0, 0, 1, 1);
    show();
}

void ScanOutBlocker::Paint() {
    // An expose queued before the window was destroyed may still come.
    if (!handle() || !parent()->handle() || !parent()->isExposed()) return;
    const QRect pixel(QPoint(0, 0), size());
    store_.resize(pixel.size());
    store_.beginPaint(pixel);
    {
        QPainter painter(store_.paintDevice());
        // Source mode replaces the pixel; the default source-over would blend transparent over
        // what the buffer held and leave that unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(pixel, Qt::transparent);
    }
    store_.endPaint();
    store_.flush(pixel);
}

void ScanOutBlocker::exposeEvent(QExposeEvent*) { Paint(); }
