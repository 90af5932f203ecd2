#pragma once
// A route's two files, <route>.hy3 in the fare-data folder and <route>tp.csv in the
// announcement folder: their names, their paths and their write, both or neither. Every part
// that writes a route (the editor, the import window, faredata) goes through here.

#include "platform/CheckedWrite.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace routefiles {

// The folders as the options hold them (empty: the current folder).
struct Folders {
    QString fares;
    QString announcements;
};

// The paths of a route's two files.
struct Paths {
    QString fares;
    QString announcements;
};

// The files' names for the route name ("3": "3.hy3", "3tp.csv").
QString fareFileName(const QString& routeName);
QString announcementFileName(const QString& routeName);

// The route's files as route setting finds them: an existing file whose name differs only in
// case ("12.HY3") is the route's.
Paths existing(const Folders& folders, const QString& routeName);
// The route's files under exactly their names, each folder joined to its name.
Paths named(const Folders& folders, const QString& routeName);

// Writes both files or neither (checkedwrite::writeTogether): a full disk, a pipe or folder
// under a name, or a replace that fails keeps both old files. Without announcementBytes only
// the fare file is written. failed() false on success.
checkedwrite::Failure write(
    const Paths& paths, const QByteArray& fareBytes, const std::optional<QByteArray>& announcementBytes);
// The failure as "path: why" (why in Japanese).
QString failureText(const checkedwrite::Failure& failure);

} // namespace routefiles
