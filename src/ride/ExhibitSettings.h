#pragma once
// The display window's size, its full-screen choice and the automatic ride's dwell, kept in a
// small text file of their own beside the settings file (the *.in4 keeps its layout byte for
// byte): "fareboard.in4" has "fareboard.view" beside it. One "key=value" a line:
//
//     scale=2
//     fullScreen=0
//     dwellMs=5000
//     stopButton=1
//     stopChime=/home/me/sounds/pinpon.wav
//     stopLine=次、止まります。
//
// The stop button's keys are written only when they differ from their defaults (the button out
// of use, the demo chime, the line 「次、止まります。」), so a file of a board without the button
// keeps its three lines. Texts are UTF-8.
//
// Unknown keys and lines are skipped and a value out of range gives the default, so a file
// written by another version or edited by hand never stops the program.

#include <QByteArray>
#include <QString>

struct ExhibitSettings {
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 16.0;
    static constexpr int kMinDwellMs = 500;
    static constexpr int kMaxDwellMs = 600000;
    // The longest chime path and spoken line kept, in characters.
    static constexpr int kMaxStopChimeChars = 1024;
    static constexpr int kMaxStopLineChars = 200;

    ExhibitSettings() = default;
    // The view and the dwell; the stop button at its defaults.
    ExhibitSettings(double scale_, bool fullScreen_, int dwellMs_)
        : scale(scale_)
        , fullScreen(fullScreen_)
        , dwellMs(dwellMs_)
    {
    }

    double scale = 1.0;
    bool fullScreen = false;
    int dwellMs = 5000;
    // The passengers' stop button in use; its chime file (empty: the demo chime) and the line
    // said after it (empty: defaultStopLine()).
    bool stopButton = false;
    QString stopChime;
    QString stopLine;

    static QString defaultStopLine() { return QStringLiteral("次、止まります。"); }
    QString stopLineOrDefault() const { return stopLine.isEmpty() ? defaultStopLine() : stopLine; }

    bool operator==(const ExhibitSettings&) const = default;
};

namespace exhibit {

// The file beside settingsPath: its name with the suffix ".view" in place of its own.
QString settingsPathBeside(const QString& settingsPath);

QByteArray format(const ExhibitSettings& settings);
// The settings in bytes; a line that is not "key=value" or a known key's value that is not one
// leaves that setting at its default, and the first such line's number (1-based) goes to
// *badLine (0 when there is none).
ExhibitSettings parse(const QByteArray& bytes, int* badLine = nullptr);

// The file's settings; the defaults when it is missing, is not a regular file, is larger than
// such a file can be or cannot be read. A file that is there but damaged sets *note (Japanese,
// for the log); a missing file is no fault and leaves it empty.
ExhibitSettings read(const QString& path, QString* note = nullptr);
// Written through the checked write (checkedwrite::writeFile); empty on success, else why not
// in Japanese, the old file kept.
QString write(const QString& path, const ExhibitSettings& settings);

} // namespace exhibit
