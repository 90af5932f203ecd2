#pragma once
// Per-line recorded voices: a wave file named after an announcement's line number, in a folder
// named after the announcement file beside it (12tp/3.wav for line 3 of 12tp.csv), is played
// instead of the synthesised text.

#include <QString>
#include <QtGlobal>

namespace recordedvoice {

// The recorded voice of line `line` (1-based) of the announcement file at announcementFile, or
// empty when there is none. Names are matched ignoring case, as announcementFilePath does.
QString pathFor(const QString& announcementFile, qint32 line);

} // namespace recordedvoice
