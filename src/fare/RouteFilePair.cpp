/*
 * Builds the names and paths of a route's fare and announcement files and hands their bytes to one
 * joint write. A caller picks paths with existing or named, passes them to write, and can turn a
 * failure into text with failureText.
 */
#include "fare/RouteFilePair.h"

#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "platform/FileNames.h"

#include <QDir>
#include <vector>

namespace routefiles {

QString fareFileName(const QString& routeName)
{
    return routeName + QStringLiteral(".hy3");
}

QString announcementFileName(const QString& routeName)
{
    return routeName + QStringLiteral("tp.csv");
}

Paths existing(const Folders& folders, const QString& routeName)
{
    return {fareFilePath(FareOperation::withSeparator(folders.fares), routeName),
        pathIgnoringCase(
            FareOperation::withSeparator(folders.announcements), announcementFileName(routeName))};
}

Paths named(const Folders& folders, const QString& routeName)
{
    return {QDir(folders.fares).filePath(fareFileName(routeName)),
        QDir(folders.announcements).filePath(announcementFileName(routeName))};
}

checkedwrite::Failure write(
    const Paths& paths, const QByteArray& fareBytes, const std::optional<QByteArray>& announcementBytes)
{
    // The vector makes one call cover both files, which is what lets writeTogether keep them in
    // step; two separate calls could leave a new fare file beside an old announcement file.
    std::vector<checkedwrite::FileBytes> files {{paths.fares, fareBytes}};
    if (announcementBytes) files.push_back({paths.announcements, *announcementBytes});
    return checkedwrite::writeTogether(files);
}

QString failureText(const checkedwrite::Failure& failure)
{
    // Both values go into one arg call, so a "%2" within the path is not taken for a placeholder.
    return QStringLiteral("%1: %2").arg(failure.path, failure.why);
}

} // namespace routefiles
