/*
 * Turns away blank text and anything but an existing folder before asking the desktop services to
 * open it.
 */
#include "platform/FolderBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool showFolderInFileBrowser(const QString& folder)
{
    if (folder.trimmed().isEmpty()) return false;
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
