#include "DisplayCheck.h"

#include <QtGlobal>

namespace displaycheck {

bool displayAvailable(QString* advice)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(advice);
    return true;
#else
    // An explicit platform (offscreen, xcb with its own display, ...) is the user's choice.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    if (advice) {
        *advice = QStringLiteral("fareboard: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                                 "run it under a virtual display: xvfb-run -a -s '-screen 0 1280x1024x24' "
                                 "fareboard");
    }
    return false;
#endif
}

} // namespace displaycheck
