/*
 * Tries the exact name first and scans the folder only when no such file exists.
 */
#include "FileNames.h"

#include <QDir>
#include <QFileInfo>

QString pathIgnoringCase(const QString& folder, const QString& fileName)
{
    QString exact = folder + fileName;
    if (fileName.isEmpty() || QFileInfo(exact).isFile()) return exact;
    // The "." serves the listing alone; a result keeps the empty prefix.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    for (const QString& name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0) return folder + name;
    }
    return exact;
}
