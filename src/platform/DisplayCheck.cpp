#include "DisplayCheck.h"

#include <QtGlobal>

namespace displaycheck {

bool displayAvailable(QString* advice)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(advice);
    return true;
#else
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // A platform chosen explicitly needs its own display only when it is a window system's.
    bool available = x11 || wayland;
    if (platform.startsWith(QLatin1String("xcb")))
        available = x11;
    else if (platform.startsWith(QLatin1String("wayland")))
        available = wayland;
    else if (!platform.isEmpty())
        available = true; // offscreen, vnc, eglfs, ...
    if (available) return true;
    if (advice) {
        *advice = QStringLiteral("fareboard: no display found (DISPLAY or WAYLAND_DISPLAY is not set); "
                                 "run it under a virtual display: xvfb-run -a -s '-screen 0 1280x1024x24' "
                                 "fareboard");
    }
    return false;
#endif
}

} // namespace displaycheck
