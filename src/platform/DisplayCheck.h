#pragma once
// Whether the program can open windows at all, asked before the application object exists so
// that a machine without a display gets one plain sentence instead of the toolkit's trace.

#include <QString>

namespace displaycheck {

// True when a window system is reachable: DISPLAY for X11, WAYLAND_DISPLAY for Wayland (of
// those QT_QPA_PLATFORM names, if it names any; one of its list is enough), or a platform that
// needs none. Otherwise
// false, and *advice (when given) holds a one-line explanation with the way to run the
// program under a virtual display.
bool displayAvailable(QString* advice = nullptr);

} // namespace displaycheck
