/*
 * Detects Wayland by platform name prefix; false without an application object.
 */
#include "platform/qt/WindowSystem.h"

#include <QGuiApplication>

namespace qtsession {

bool OnWayland() {
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace qtsession
