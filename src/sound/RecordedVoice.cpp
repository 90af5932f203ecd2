/*
 * Finds the recorded wave for one announcement line in two steps, first the folder beside the
 * announcement file and then the numbered file in it; a step that finds nothing ends the search
 * with an empty string.
 */
#include "sound/RecordedVoice.h"

#include "sound/AnnouncementFile.h"

#include <QDir>
#include <QFileInfo>

namespace recordedvoice {
namespace {

// parent/name as a folder, or the one folder of parent whose name differs only in case.
QString folderIgnoringCase(const QString& parent, const QString& name)
{
    QString exact = parent + name;
    if (QFileInfo(exact).isDir()) return exact;
    QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Where several folders differ only in case, the sort makes the same one win: 12TP comes
    // before 12tp.
    names.sort();
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) return parent + n;
    }
    return {};
}

} // namespace

QString pathFor(const QString& announcementFile, qint32 line)
{
    if (announcementFile.isEmpty() || line < 1) return {};
    const QFileInfo file(announcementFile);
    // completeBaseName drops only the last suffix, so a.b.csv looks for a folder a.b.
    const QString folder = folderIgnoringCase(file.path() + u'/', file.completeBaseName());
    if (folder.isEmpty()) return {};
    const QString wave = announcementFilePath(folder + u'/', QString::number(line) + QStringLiteral(".wav"));
    return QFileInfo(wave).isFile() ? wave : QString();
}

} // namespace recordedvoice
