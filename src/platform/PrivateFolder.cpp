/*
 * Finds or makes a folder for this user's private files and reports in Japanese why one was
 * refused. forThisUser() tries the runtime folder first and the data folder second, passing each
 * through ensure(), which creates what is missing and then checks what is really there.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace privatefolder {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

void say(QString* why, const QString& text)
{
    if (why) *why = text;
}

// The folder's owner is this user (Unix; elsewhere the user's own folders are private by their
// access lists, and ownership is not what QFileInfo reports).
bool ownedByThisUser(const QString& path, bool* writableByOthers)
{
#ifdef Q_OS_UNIX
    struct stat st { };
    // lstat looks at the entry itself, not at a link's target. A failed call counts as not owned,
    // so the folder is refused.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    *writableByOthers = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return st.st_uid == ::geteuid();
#else
    Q_UNUSED(path);
    *writableByOthers = false;
    return true;
#endif
}

} // namespace

bool ensure(const QString& path, QString* why)
{
    if (path.isEmpty()) {
        say(why, QStringLiteral("フォルダーがありません"));
        return false;
    }
    const QFileInfo info(path);
    // exists() is false for a link whose target is missing; the second test keeps such a link from
    // being taken for a free name.
    if (!info.exists() && !info.isSymLink()) {
        QDir().mkpath(info.absolutePath());
        // Made with the owner's rights alone from the start: no moment in which others could
        // write it.
        QDir().mkdir(path, kOwnerOnly);
    }
    // A fresh QFileInfo is needed, since the first may hold the state from before creation. The
    // results of mkpath and mkdir are not looked at because this check shows a failure of either.
    const QFileInfo made(path);
    if (made.isSymLink() || !made.isDir()) {
        say(why, QStringLiteral("フォルダーではありません: %1").arg(path));
        return false;
    }
    bool writableByOthers = false;
    if (!ownedByThisUser(path, &writableByOthers)) {
        say(why, QStringLiteral("ほかのユーザーのフォルダーです: %1").arg(path));
        return false;
    }
    // Only write bits for group or others lead to a change: 0755 stays as it is, 0775 becomes
    // 0700.
    if (writableByOthers && !QFile::setPermissions(path, kOwnerOnly)) {
        say(why, QStringLiteral("ほかのユーザーも書き込めるフォルダーです: %1").arg(path));
        return false;
    }
    return true;
}

QString forThisUser(QString* why)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString runtimeWhy;
    if (!runtime.isEmpty()) {
        QString folder = QDir(runtime).filePath(QStringLiteral("fareboard"));
        // The runtime folder is checked before its subfolder, because whoever can write the parent
        // could rename or replace what lies in it.
        if (ensure(runtime, &runtimeWhy) && ensure(folder, &runtimeWhy)) return folder;
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!data.isEmpty()) {
        QString folder = QDir(data).filePath(QStringLiteral("run"));
        if (ensure(folder, why)) return folder;
        return {};
    }
    // Reached only when there is no data folder location; otherwise the data folder's own result
    // is the one reported.
    say(why, runtimeWhy.isEmpty() ? QStringLiteral("このユーザーのフォルダーがありません") : runtimeWhy);
    return {};
}

QString localServerName(const QString& folder, const QString& baseName)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return baseName;
#else
    return QDir(folder).filePath(baseName);
#endif
}

} // namespace privatefolder
