#include "platform/DisplayCheck.h"

#include <QStringList>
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
    // QT_QPA_PLATFORM names one platform or a list that Qt tries in order ("wayland;xcb"), each
    // optionally followed by its options ("xcb:nograb"). A platform chosen explicitly needs its
    // own display only when it is a window system's; one usable entry of the list is enough.
    const QStringList platforms = qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
    bool available = platforms.isEmpty() && (x11 || wayland);
    for (const QString& entry : platforms) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb"))
            available = available || x11;
        else if (name.startsWith(QLatin1String("wayland")))
            available = available || wayland;
        else if (!name.isEmpty())
            available = true; // offscreen, vnc, eglfs, ...
    }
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
