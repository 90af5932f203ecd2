/*
 * Resolves names against what is on the disk: one function finds a file whose case differs, the
 * other finds an existing place for a picker to open.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QFileInfo>

QString pathIgnoringCase(const QString& folder, const QString& fileName)
{
    QString exact = folder + fileName;
    // An exact match returns before the folder is listed, so it wins over names differing in case.
    if (fileName.isEmpty() || QFileInfo(exact).isFile()) return exact;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Sorting is by code unit: asked for A.CSV with A.csv and a.csv present, A.csv is taken.
    names.sort();
    for (const QString& name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0) return folder + name;
    }
    return exact;
}

QString pickerStart(const QString& current, const QString& fallbackFolder)
{
    if (!current.trimmed().isEmpty()) {
        const QFileInfo info(current);
        if (info.exists()) return info.absoluteFilePath();
        // A relative name that is not there says nothing of where it was meant to be.
        if (const QFileInfo folder(info.absolutePath()); info.isAbsolute() && folder.isDir())
            return folder.absoluteFilePath();
    }
    if (!fallbackFolder.trimmed().isEmpty() && QFileInfo(fallbackFolder).isDir())
        return QFileInfo(fallbackFolder).absoluteFilePath();
    return {};
}
