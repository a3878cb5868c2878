/*
 * Keeps one scale per screen in a table that is rebuilt whole when a screen comes, goes or changes
 * geometry, so a lookup only reads what the last rebuild stored.
 */
#include "app/linux/OutputScales.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/wayland/WaylandOutputs.h"

OutputScales::OutputScales() {
    Refresh();
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        // The loop below reaches only the screens present at construction; a later one needs its
        // own connection.
        connect(screen, &QScreen::geometryChanged, this, &OutputScales::Refresh);
        Refresh();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OutputScales::Refresh);
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, &OutputScales::Refresh);
}

void OutputScales::Refresh() {
    outputs_ = WaylandOutputs::Read();
    scales_.clear();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect place = screen->geometry();
        scales_.emplace_back(
            screen, WaylandOutputs::PixelsPerUnit(outputs_, screen->name().toStdString(), place.x(),
                                                  place.y(), place.width(), place.height(),
                                                  screen->devicePixelRatio()));
    }
}

qreal OutputScales::PixelsPerUnit(const QScreen* screen) const {
    for (const auto& [known, scale] : scales_)
        if (known == screen) return scale;
    // A screen missing from the table falls back to Qt's ratio, and null to 1.0.
    return screen ? screen->devicePixelRatio() : 1.0;
}
