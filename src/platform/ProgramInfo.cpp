#include "ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace programinfo {

QString baseName()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QStringLiteral("fareboard") : name;
}

QString folder()
{
    const QString dir
        = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(dir);
}

QString settingsPath()
{
    const QString name = baseName() + QStringLiteral(".in4");
    const QString beside = folder();
    const QFileInfo dir(beside);
    if (dir.isDir() && dir.isWritable()) return QDir(beside).filePath(name);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString own = QDir(config).filePath(QStringLiteral("fareboard"));
    QDir().mkpath(own);
    return QDir(own).filePath(name);
}

} // namespace programinfo
