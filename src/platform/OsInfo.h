#pragma once
// The name of the system the program runs on; the announcer stays silent on one of them.

#include <QString>

// The system's name, e.g. "Linux", "Windows 11", "macOS". Never "Windows Vista" here.
QString osName();
