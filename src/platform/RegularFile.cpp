#include "platform/RegularFile.h"

#include "platform/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace regularfile {

QString notAFileText()
{
    return QStringLiteral("ファイルではありません");
}

bool isRegularFile(const QString& path)
{
    if (path.isEmpty()) return false;
#ifdef Q_OS_UNIX
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
#else
    return QFileInfo(path).isFile();
#endif
}

OpenResult openForReading(QFile& file)
{
    const QString path = file.fileName();
    if (path.isEmpty()) return {Opened::Failed, fileerrors::textOf(ENOENT)};
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::stat(name.constData(), &st) != 0) return {Opened::Failed, fileerrors::textOf(errno)};
    if (!S_ISREG(st.st_mode)) return {Opened::NotAFile, notAFileText()};
    // O_NONBLOCK: a pipe put in the file's place since the check opens at once instead of
    // waiting for a writer; the descriptor is checked again below.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {Opened::Failed, fileerrors::textOf(errno)};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Opened::NotAFile, notAFileText()};
    }
    // Reads of a regular file never wait on O_NONBLOCK anyway; cleared so the descriptor
    // behaves as an ordinary one.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Opened::Failed, fileerrors::inJapanese(file.errorString())};
    }
    return {Opened::Yes, {}};
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return {Opened::NotAFile, notAFileText()};
    if (!file.open(QIODevice::ReadOnly)) return {Opened::Failed, fileerrors::inJapanese(file.errorString())};
    return {Opened::Yes, {}};
#endif
}

} // namespace regularfile
