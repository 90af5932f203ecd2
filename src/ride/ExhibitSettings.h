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
ExhibitSettings parse(const QByteArray& bytes);

// The file's settings; the defaults when it is missing or is not a regular file.
ExhibitSettings read(const QString& path);
// Written to a temporary file and renamed over the old one; false when that failed.
bool write(const QString& path, const ExhibitSettings& settings);

} // namespace exhibit
