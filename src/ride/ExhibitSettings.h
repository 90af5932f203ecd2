#pragma once
// The display window's size, its full-screen choice and the automatic ride's dwell, kept in a
// small text file of their own beside the settings file (the *.in4 keeps its layout byte for
// byte): "fareboard.in4" has "fareboard.view" beside it. One "key=value" a line:
//
//     scale=2
//     fullScreen=0
//     dwellMs=5000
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

    double scale = 1.0;
    bool fullScreen = false;
    int dwellMs = 5000;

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
