/*
 * Tells from the name of Qt's platform plugin whether the session runs under Wayland.
 */
#include "viewer/WindowPlacement.h"

#include <QGuiApplication>

bool CompositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
