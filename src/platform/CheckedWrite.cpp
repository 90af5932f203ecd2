#include "platform/CheckedWrite.h"

#include "platform/FileErrors.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <io.h>
#include <windows.h>
#endif

namespace checkedwrite {

namespace {

// The file a name stands for: a symbolic link is written through, so the link stays.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        QString target = info.canonicalFilePath();
        if (!target.isEmpty()) return target;
    }
    return path;
}

QString freshName(const QString& target)
{
    return target + QStringLiteral(".%1.new").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
}

void removeQuietly(const QString& path)
{
    if (!path.isEmpty()) QFile::remove(path);
}

#ifdef Q_OS_UNIX

QString writeAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fileerrors::textOf(errno);
        }
        if (n == 0) return fileerrors::textOf(ENOSPC);
        at += n;
        left -= n;
    }
    // EINVAL: the file system keeps nothing to sync (it cannot fail later either).
    if (::fsync(fd) != 0 && errno != EINVAL) return fileerrors::textOf(errno);
    return {};
}

// The new file beside target, written and synced: its name in *temp, or why not.
QString writeTemporary(const QString& target, const QByteArray& bytes, QString* temp)
{
    struct stat old { };
    const bool hadOld = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        *temp = freshName(target);
        fd = ::open(
            QFile::encodeName(*temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            const int why = errno;
            temp->clear();
            return fileerrors::textOf(why);
        }
    }
    // The old file's permissions carry over; a new file has the ones the umask gives.
    if (hadOld) (void)::fchmod(fd, old.st_mode & 07777);
    QString why = writeAll(fd, bytes);
    if (::close(fd) != 0 && why.isEmpty()) why = fileerrors::textOf(errno);
    if (!why.isEmpty()) {
        removeQuietly(*temp);
        temp->clear();
    }
    return why;
}

QString renameOver(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return fileerrors::textOf(errno);
    // The folder's entry synced too, so the new name survives a power cut; the file is in place
    // whatever this says.
    const QString folder = QFileInfo(to).absolutePath();
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

#else

QString writeTemporary(const QString& target, const QByteArray& bytes, QString* temp)
{
    for (int attempt = 0;; ++attempt) {
        *temp = freshName(target);
        QFile file(*temp);
        // Unbuffered: each write goes to the system, so a full disk shows in write() itself.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (QFileInfo::exists(*temp) && attempt < 100) continue;
            const QString why = fileerrors::inJapanese(file.errorString());
            temp->clear();
            return why;
        }
        QString why;
        if (file.write(bytes) != bytes.size() || !file.flush())
            why = fileerrors::inJapanese(file.errorString());
        else if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()))))
            why = fileerrors::textOf(EIO);
        file.close();
        if (why.isEmpty() && file.error() != QFileDevice::NoError)
            why = fileerrors::inJapanese(file.errorString());
        if (!why.isEmpty()) {
            file.remove();
            temp->clear();
        }
        return why;
    }
}

QString renameOver(const QString& from, const QString& to)
{
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    if (!::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fileerrors::textOf(EACCES);
    return {};
}

#endif

// The files of one write, removed at the end unless they took their target's place.
struct Leftovers {
    std::vector<QString> paths;
    Leftovers() = default;
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;
    ~Leftovers()
    {
        for (const QString& path : paths)
            removeQuietly(path);
    }
};

struct Pending {
    QString target;
    QString temp; // the new bytes
    QString copyOfOld; // the old bytes, empty when there was no old file
};

// A copy of target's bytes beside it, to put back should a later rename fail.
QString keepCopyOf(const QString& target, QString* copy)
{
    if (!QFileInfo::exists(target)) return {};
    QFile old(target);
    const regularfile::OpenResult opened = regularfile::openForReading(old);
    if (opened.outcome != regularfile::Opened::Yes) return opened.errorText;
    const QByteArray bytes = old.readAll();
    if (old.error() != QFileDevice::NoError) return fileerrors::inJapanese(old.errorString());
    return writeTemporary(target, bytes, copy);
}

// Puts the first `count` files of pending back as they were; false when one could not be, whose
// copy of the old bytes then stays beside it.
bool putBack(const std::vector<Pending>& pending, std::size_t count, Leftovers& leftovers)
{
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        const Pending& p = pending[i];
        if (p.copyOfOld.isEmpty()) {
            all = QFile::remove(p.target) && all;
        } else if (!renameOver(p.copyOfOld, p.target).isEmpty()) {
            all = false;
            std::erase(leftovers.paths, p.copyOfOld);
        }
    }
    return all;
}

} // namespace

QString targetProblem(const QString& path)
{
    if (path.isEmpty()) return fileerrors::textOf(ENOENT);
    const QFileInfo info(path);
    // exists() follows links: a link to nothing is written as a new file.
    if (info.exists() && !regularfile::isRegularFile(path)) return regularfile::notAFileText();
    return {};
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    const Failure failure = writeTogether({{path, bytes}});
    return failure.why;
}

Failure writeTogether(const std::vector<FileBytes>& files)
{
    std::vector<Pending> pending;
    Leftovers leftovers;
    for (const FileBytes& file : files) {
        const QString target = resolved(file.path);
        const QString problem = targetProblem(target);
        if (!problem.isEmpty()) return {file.path, problem};
        Pending p {target, {}, {}};
        QString why = writeTemporary(target, file.bytes, &p.temp);
        leftovers.paths.push_back(p.temp);
        // A single file needs no copy: its rename either happens or not.
        if (why.isEmpty() && files.size() > 1) {
            why = keepCopyOf(target, &p.copyOfOld);
            leftovers.paths.push_back(p.copyOfOld);
        }
        if (!why.isEmpty()) return {file.path, why};
        pending.push_back(p);
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        QString why = renameOver(pending[i].temp, pending[i].target);
        if (!why.isEmpty()) {
            if (!putBack(pending, i, leftovers))
                why += QStringLiteral("（先に書いたファイルを元に戻せませんでした）");
            return {files[i].path, why};
        }
    }
    return {};
}

} // namespace checkedwrite
