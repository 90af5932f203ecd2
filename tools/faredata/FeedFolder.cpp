/*
 * Serves a feed's files from a folder on disk. The constructor settles once which folder holds
 * stops.txt, and later calls of open() use that choice.
 */
#include "FeedFolder.h"

#include <QDir>
#include <QFile>

namespace gtfs {

FeedFolder::FeedFolder(QString folder)
    : m_folder(std::move(folder))
{
    const QDir dir(m_folder);
    if (dir.exists(QStringLiteral("stops.txt"))) return;
    const QStringList inner = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QString found;
    for (const QString& name : inner) {
        if (!QDir(dir.filePath(name)).exists(QStringLiteral("stops.txt"))) continue;
        if (!found.isEmpty()) return; // two candidates: neither is taken
        found = name;
    }
    // With no candidate the given folder is kept.
    if (!found.isEmpty()) m_folder = dir.filePath(found);
}

std::unique_ptr<QIODevice> FeedFolder::open(const QString& name, QString& error) const
{
    error.clear();
    auto f = std::make_unique<QFile>(QDir(m_folder).filePath(name));
    // Tested before opening, so that an absent file leaves the error empty.
    if (!f->exists()) return nullptr;
    if (!f->open(QIODevice::ReadOnly)) {
        error = f->errorString();
        return nullptr;
    }
    return f;
}

} // namespace gtfs
