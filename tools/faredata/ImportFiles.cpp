/*
 * Replaces two files as a pair, using Qt's QSaveFile for each. Both are written in full to
 * temporary files before either is committed, so a failed open or short write leaves the targets
 * alone. Only then are they committed in array order.
 */
#include "ImportFiles.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

namespace gtfs {

bool writeBothFiles(const std::array<std::pair<QString, QByteArray>, 2>& files, QString& error)
{
    std::array<std::unique_ptr<QSaveFile>, 2> out;
    for (std::size_t i = 0; i < 2; ++i) {
        out[i] = std::make_unique<QSaveFile>(files[i].first);
        if (!out[i]->open(QIODevice::WriteOnly) || out[i]->write(files[i].second) != files[i].second.size()) {
            error = QStringLiteral("%1: %2").arg(files[i].first, out[i]->errorString());
            // Leaving here destroys the uncommitted QSaveFile objects, which discards their
            // temporary files.
            return false;
        }
    }
    // The first file's bytes as they were, to put back should the second not take its place.
    QFile before(files[0].first);
    const bool existed = before.open(QIODevice::ReadOnly);
    // Must be read before the first commit, which replaces these bytes.
    const QByteArray old = existed ? before.readAll() : QByteArray();
    before.close();
    if (!out[0]->commit()) {
        error = QStringLiteral("%1: %2").arg(files[0].first, out[0]->errorString());
        return false;
    }
    if (!out[1]->commit()) {
        error = QStringLiteral("%1: %2").arg(files[1].first, out[1]->errorString());
        if (existed) {
            QSaveFile back(files[0].first);
            if (back.open(QIODevice::WriteOnly)) {
                back.write(old);
                back.commit();
            }
        } else {
            QFile::remove(files[0].first);
        }
        return false;
    }
    return true;
}

} // namespace gtfs
