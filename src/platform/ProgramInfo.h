#pragma once
// Facts about the running program: its folder and base name, used for the settings file name,
// the sound channel aliases and captions.

#include <QString>

namespace programinfo {

// The executable's file name without folder and extension, e.g. "fareboard".
QString baseName();
// The folder of the executable, without a trailing separator.
QString folder();
// Where the settings file is, decided once at start-up and then used for both reading and
// writing: beside the program (programFolder/baseName.in4) when a settings file is there or the
// folder can be written now and the program is not an installed one (with its data in
// ../share/fareboard), otherwise the same name in configFolder/fareboard. A settings file beside the program
// is always the one read, even in a folder that cannot be written; a failed write is then reported, never
// moved elsewhere.
QString chooseSettingsPath(
    const QString& programFolder, const QString& baseName, const QString& configFolder);
// chooseSettingsPath for this program (folder(), baseName(), the user's configuration folder);
// creates the configuration folder when that is the choice.
QString settingsPath();

} // namespace programinfo

// Twips: 15 per pixel at 96 dpi. Window positions and sizes are kept in twips where the
// settings file stores them.
constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPx(int twips)
{
    return (twips + (twips >= 0 ? 7 : -7)) / kTwipsPerPixel;
}
constexpr int pxToTwips(int px)
{
    return px * kTwipsPerPixel;
}
