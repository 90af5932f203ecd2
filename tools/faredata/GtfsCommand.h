#pragma once
// The "gtfs" command of faredata: a feed's routes and patterns listed, one pattern imported
// into a fare file and an announcement file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace gtfs {

// The "gtfs" command of faredata; args follow the word "gtfs". out writes standard output,
// fail writes one line to standard error and returns the exit status for bad input.
int run(const QStringList& args, void (*out)(const QByteArray&), int (*fail)(const QString&));

} // namespace gtfs
