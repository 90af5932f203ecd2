#pragma once
// faredata reading: the kana that speech will say for a text or for each line of an
// announcement file, read with the folder's reading dictionary, as the announcements read it.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace readingcommand {

// args: TEXT [--folder DIR] | FILE.csv [--folder DIR]. Exit status: 0 every line read, 1 a line
// could not be read in full (what is missing goes to standard error), 2 bad usage or input.
int run(const QStringList& args, void (*out)(const QByteArray&), int (*fail)(const QString&));

} // namespace readingcommand
