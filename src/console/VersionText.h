#pragma once
// The text of the console's version box.

#include <QString>

// Lines ended by CR LF: machine, version with its service release, an empty line, the
// distributor and the developer with the years of development up to currentYear.
QString versionBoxText(const QString& baseName, int major, int minor, int revision, int currentYear);
