#pragma once
// How a disabled control's caption looks in every window of the program: dimmed to a mid grey
// and etched with a light copy one pixel below and to the right, as on Windows, so it stays
// readable on the dialogs' grey (0xC0C0C0) instead of fading into it.

#include <QColor>

namespace disabledlook {

// The grey of a disabled caption and the colour of its etch.
inline const QColor kText {0x80, 0x80, 0x80};
inline const QColor kEtch {0xFF, 0xFF, 0xFF};

// Wraps the application's style so it etches disabled text and sets the disabled colours of
// the application's palette; before the windows are made (a window that copies the palette
// into its own keeps what it copied).
void install();

} // namespace disabledlook
