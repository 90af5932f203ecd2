#pragma once
// The voice settings of one copy of the program: the engine chosen and, for each engine used,
// its voice, rate, pitch and volume. They live in a small UTF-8 JSON file of their own beside
// the settings file (fareboard.in4 → fareboard.voice.json), so each copy keeps its own voice as
// it keeps its own settings file; the settings file's bytes stay as they are.

#include "speech/SpeechEngine.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <map>

struct VoiceSettings {
    QString engine; // empty: none chosen yet
    std::map<QString, SpeechSettings> byEngine; // each SpeechSettings names its engine too
    bool operator==(const VoiceSettings&) const = default;
};

namespace voicesettings {

// The voice settings file that belongs to the settings file settingsPath.
QString pathBeside(const QString& settingsPath);

// The largest voice settings file read (it is a few hundred bytes).
inline constexpr qint64 kMaxFileBytes = qint64(64) * 1024;
// The longest engine or voice name kept; the built-in voice's names are held to the stricter
// espeakvoice::isUsable.
inline constexpr qsizetype kMaxNameChars = 128;

// The settings in bytes, the contents of the file at path (named in notes). Damaged contents
// give empty settings (the defaults); a damaged entry or value gives its default, a value out of
// range is brought into range, and a voice name the engine cannot take is dropped (the engine's
// own voice). What was not taken as written is said in notes, in Japanese, when given.
VoiceSettings parse(QByteArrayView bytes, const QString& path, QStringList* notes = nullptr);

// Reads path as parse() does. A missing file gives the defaults silently; one that cannot be
// read, is not a regular file (a pipe is never waited on) or is larger than kMaxFileBytes gives
// the defaults and a note.
VoiceSettings read(const QString& path, QStringList* notes = nullptr);

// Writes settings to path through a temporary file renamed over it; false when that failed
// (the file before stays as it was).
bool write(const QString& path, const VoiceSettings& settings);

} // namespace voicesettings
