#pragma once
// The voice settings of one copy of the program: the engine chosen and, for each engine used,
// its voice, rate, pitch and volume. They live in a small UTF-8 JSON file of their own beside
// the settings file (fareboard.in4 → fareboard.voice.json), so each copy keeps its own voice as
// it keeps its own settings file; the settings file's bytes stay as they are.

#include "SpeechEngine.h"

#include <QString>
#include <map>

struct VoiceSettings {
    QString engine; // empty: none chosen yet
    std::map<QString, SpeechSettings> byEngine; // each SpeechSettings names its engine too
    bool operator==(const VoiceSettings&) const = default;
};

namespace voicesettings {

// The voice settings file that belongs to the settings file settingsPath.
QString pathBeside(const QString& settingsPath);

// Reads path; a missing, unreadable or damaged file gives empty settings (the defaults), and
// values out of range are brought into range.
VoiceSettings read(const QString& path);

// Writes settings to path through a temporary file renamed over it; false when that failed
// (the file before stays as it was).
bool write(const QString& path, const VoiceSettings& settings);

} // namespace voicesettings
