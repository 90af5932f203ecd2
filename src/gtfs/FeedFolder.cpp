#include "gtfs/FeedFolder.h"

#include "platform/RegularFile.h"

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
    if (!found.isEmpty()) m_folder = dir.filePath(found);
}

std::unique_ptr<QIODevice> FeedFolder::open(const QString& name, QString& error) const
{
    error.clear();
    auto f = std::make_unique<QFile>(QDir(m_folder).filePath(name));
    // A link counts as what it leads to: missing, or a pipe or a device that is refused.
    if (!f->exists()) return nullptr;
    const regularfile::OpenResult opened = regularfile::openForReading(*f);
    if (opened.outcome == regularfile::Opened::Yes) return f;
    error = opened.outcome == regularfile::Opened::NotAFile
        ? QStringLiteral("not a regular file (a pipe, a device or a folder)")
        : opened.errorText;
    return nullptr;
}

} // namespace gtfs
