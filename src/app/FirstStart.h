#pragma once
// The first start: a program that finds no settings file writes the demo's settings from the
// demo data it was installed (or built) with, so its first start shows the demo routes ready to
// run. Whatever is at the settings file's name already (a file, even an empty or damaged one, a
// folder, a link) is never touched. A write that fails is said, and the program runs on with
// its first-run defaults.

#include <QDate>
#include <QString>

namespace firststart {

// The demo data for a program in programFolder: the installed share/fareboard/samples beside its
// bin folder, else the repository's samples/ for a program built in build/bin. Empty when
// neither holds every file the demo's settings name.
QString findSamples(const QString& programFolder);

struct Result {
    enum class Outcome {
        Kept, // a settings file (or anything else) is there: nothing done
        NoDemo, // no settings file and no demo data: the first-run defaults, as always
        Written, // the demo's settings written
        Failed, // the demo's settings could not be written: the first-run defaults
    };
    Outcome outcome = Outcome::Kept;
    // What to tell the user, once (Japanese, one line); empty for Kept and NoDemo.
    QString note;
};

// Writes the demo's settings for samplesDir (today: the ticket's fixed date) to settingsPath
// when nothing is there. An empty samplesDir: no demo data.
Result prepareSettings(const QString& settingsPath, const QString& samplesDir, const QDate& today);

} // namespace firststart
