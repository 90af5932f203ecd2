#pragma once
// Facts about the running program: its folder and base name, used for the settings file name,
// the sound channel aliases and captions.

#include <QString>

namespace programinfo {

// The executable's file name without folder and extension, e.g. "fareboard".
QString baseName();
// The folder of the executable, without a trailing separator.
QString folder();
// The settings file: beside the executable (base name + ".in4") when that folder may be
// written, otherwise the same file name in the user's configuration folder (an installed
// program usually cannot write beside itself).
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
