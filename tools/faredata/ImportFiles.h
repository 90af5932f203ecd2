#pragma once
// Writing an imported route's two files (the fare file and the announcement file) together.

#include <QByteArray>
#include <QString>
#include <array>
#include <utility>

namespace gtfs {

// Writes both files (path, bytes) or neither: each goes through a temporary file renamed over
// the target, and when the second cannot take its place the first is put back as it was (or
// removed when it was not there). false with error ("path: why") on failure.
bool writeBothFiles(const std::array<std::pair<QString, QByteArray>, 2>& files, QString& error);

} // namespace gtfs
