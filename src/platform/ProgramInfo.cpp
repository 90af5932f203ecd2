#include "platform/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace programinfo {

QString baseName()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Only the last suffix is dropped: "fareboard.1.exe" gives "fareboard.1".
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QStringLiteral("fareboard") : name;
}

QString folder()
{
    const QString dir
        = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(dir);
}

QString chooseSettingsPath(const QString& programFolder, const QString& baseName, const QString& configFolder)
{
    const QString name = baseName + QStringLiteral(".in4");
    QString beside = QDir(programFolder).filePath(name);
    // exists() is true for anything at that name (a folder or a pipe too): whatever is there is
    // what the reader reports on.
    if (QFileInfo::exists(beside) || QFileInfo(beside).isSymLink()) return beside;
    // An installed program (its data in ../share/fareboard, as /usr/bin and /usr/local/bin have
    // it) keeps its settings in the configuration folder even when it may write beside itself,
    // as root may: a file of its own in a system folder would outlive the package.
    const bool installed
        = QFileInfo(QDir(programFolder).filePath(QStringLiteral("../share/fareboard"))).isDir();
    const QFileInfo dir(programFolder);
    if (!installed && dir.isDir() && dir.isWritable()) return beside;
    return QDir(QDir(configFolder).filePath(QStringLiteral("fareboard"))).filePath(name);
}

QString settingsPath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString path = chooseSettingsPath(folder(), baseName(), config);
    // The result is ignored, so the path is returned even when the folder could not be made.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace programinfo
