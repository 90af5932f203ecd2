#pragma once
// What the announcement frame's tool tip tells the operator while it reads "音合使用不可": why
// there is no speech and what to install or do about it; and, whatever it reads, why the
// announcements cannot be heard: no sound output, or no announcement file for the route.

#include "speech/SpeechEngine.h"

#include <QString>

namespace speechadvice {

// While the engine is still coming up.
QString starting();
// After it did not come up, for the reason the engine gave.
QString unavailable(SpeechFailure failure);
// The sound output has no device: sounds and the built-in voice play silently.
QString noSoundDevice();
// The route's announcement file (routeName + "tp.csv" at path) is missing or cannot be opened.
QString announcementFileNotOpened(const QString& routeName, const QString& path);
// Reading it stopped at announcement `line` (1-based).
QString announcementFileDamaged(const QString& routeName, const QString& path, qint32 line);

} // namespace speechadvice
