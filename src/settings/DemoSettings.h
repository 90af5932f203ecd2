#pragma once
// The demo's settings: what a newcomer's first run starts with. The values of a fresh program
// (the option store's defaults and what the options dialog, the console and the display window
// set when they are created), then the demo data in SAMPLESDIR: fare and announcement folders,
// sounds for route setting, keys, stepping and the pre-announcements by flag, the backlit
// panel pictures for ON1 and ON2 and the full ticket plug-in with its preview on.

#include "settings/SettingsCodec.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace demosettings {

// Where the demo puts the windows (twips): the display window at the top-left corner, the
// console just below it, so both fit a 1024 x 768 screen.
constexpr qint32 kFormLeft = 0;
constexpr qint32 kFormTop = 0;
constexpr qint32 kConsoleLeft = 0;
constexpr qint32 kConsoleTop = 4200;
// A name of the demo's long stops crosses the sign in about four seconds.
constexpr qint32 kScrollSpeed = 20;
constexpr qint32 kScrollInterval = 800;

// The files of the demo below samplesDir (relative paths).
namespace files {
inline constexpr char kFares[] = "fares";
inline constexpr char kAnnouncementsFolder[] = "tape";
inline constexpr char kRouteSound[] = "sounds/route.wav";
inline constexpr char kKeySound[] = "sounds/key.wav";
inline constexpr char kChime[] = "sounds/chime.wav";
inline constexpr char kMelody[] = "sounds/melody.mid";
inline constexpr char kAnnounce[3][24]
    = {"sounds/announce1.wav", "sounds/announce2.wav", "sounds/announce3.wav"};
inline constexpr char kPanelOn1[] = "panels/on1.bmp";
inline constexpr char kPanelOn2[] = "panels/on2.bmp";
inline constexpr char kPlugin[] = "plugins/full.4RI";
} // namespace files

// The whole settings image for the demo in samplesDir (made absolute). today is the fixed
// ticket date's default, as the options dialog sets it.
SettingsImage demoSettings(const QString& samplesDir, const QDate& today);

// The files the demo settings name that are missing below samplesDir (empty when complete).
QStringList missingFiles(const QString& samplesDir);

// What writeFile did.
struct FileOutcome {
    enum class Status {
        Written, // the demo's settings are in the file now
        Exists, // something is at the name already (a file, even an empty one, a folder, a link): left as it
                // is
        NoSamples, // samplesDir is no folder
        MissingFiles, // samplesDir lacks missing
        PathTooLong, // a path below samplesDir does not fit the settings file
        WriteFailed, // the file could not be written: why (Japanese)
    };
    Status status = Status::Written;
    QStringList missing;
    QString why;
};

// Writes the demo's settings for samplesDir to out, with the program's own settings writer,
// unless anything is at out already (a settings file is never overwritten). Makes out's folder
// when it is not there.
FileOutcome writeFile(const QString& out, const QString& samplesDir, const QDate& today);

} // namespace demosettings
