// SPDX-License-Identifier: MIT
#pragma once

#include <QGuiApplication>
#include <QLatin1String>

// Whether Qt talks to a Wayland compositor: through "wayland" or any of the
// plugins named after it ("wayland-egl" and the like), which a player may
// pick with QT_QPA_PLATFORM.
inline bool IsWaylandPlatform()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
