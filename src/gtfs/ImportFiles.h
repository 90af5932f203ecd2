#pragma once
// Writing an imported route's two files (the fare file and the announcement file) together.

#include <QByteArray>
#include <QString>
#include <array>
#include <utility>

namespace gtfs {

// Writes both files (path, bytes) or neither, by the program's one rule for files written
// together (checkedwrite::writeTogether). false with error ("path: why", in Japanese) on failure.
bool writeBothFiles(const std::array<std::pair<QString, QByteArray>, 2>& files, QString& error);

} // namespace gtfs
