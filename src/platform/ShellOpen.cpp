/*
 * Hands an existing folder to the desktop to open; blank, missing or non-folder paths give false.
 */
#include "ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool ShellOpenFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty()) return false;
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
