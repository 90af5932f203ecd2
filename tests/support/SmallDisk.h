#pragma once
// Real faults for file writes: a tiny disk (a tmpfs of a few KB mounted on a temporary folder)
// that can be filled up to a chosen free space, and a file that cannot be replaced (a file
// bind-mounted over another: renaming onto it fails with EBUSY). Both need root, as CI has; a
// test skips with SKIP_WITHOUT_MOUNT when the mount cannot be made.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#define SKIP_WITHOUT_MOUNT(mount)                                                                            \
    do {                                                                                                     \
        if (!(mount).mounted()) GTEST_SKIP() << "needs root to mount: " << (mount).why.toStdString();        \
    } while (false)

class SmallDisk {
public:
    static constexpr qint64 kPage = 4096; // tmpfs counts whole pages

    explicit SmallDisk(int kilobytes = 64)
    {
        if (!m_dir.isValid()) return;
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        if (::geteuid() != 0) {
            why = QStringLiteral("not root");
        } else if (::mount(
                       "tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData())
            != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            m_mounted = true;
        }
    }
    ~SmallDisk()
    {
        if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& name = {}) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

    qint64 freeBytes() const
    {
        struct statvfs st { };
        if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &st) != 0) return -1;
        return qint64(st.f_bavail) * qint64(st.f_frsize);
    }

    // Fills the disk with a file of its own until exactly `pages` whole pages are free.
    bool fillLeavingPages(qint64 pages)
    {
        const qint64 fill = freeBytes() - pages * kPage;
        if (fill < 0) return false;
        QFile filler(m_dir.filePath(QStringLiteral(".filler%1").arg(m_fillers++)));
        if (!filler.open(QIODevice::WriteOnly)) return false;
        const QByteArray block(int(kPage), 'f');
        for (qint64 done = 0; done < fill; done += kPage) {
            if (filler.write(block) != block.size()) return false;
        }
        return filler.flush() && freeBytes() == pages * kPage;
    }

    QString why;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    int m_fillers = 0;
};

// Another file bind-mounted over target: it still looks like a regular file, but nothing can be
// renamed over it (EBUSY), which is how a replace fails after its new bytes were written.
class UnreplaceableFile {
public:
    explicit UnreplaceableFile(const QString& target)
        : m_target(target)
    {
        const QString source = m_dir.filePath(QStringLiteral("over"));
        QFile over(source);
        if (!m_dir.isValid() || !over.open(QIODevice::WriteOnly) || over.write("bound over") < 0) return;
        over.close();
        if (::geteuid() != 0) {
            why = QStringLiteral("not root");
        } else if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(),
                       nullptr, MS_BIND, nullptr)
            != 0) {
            why = QString::fromLocal8Bit(std::strerror(errno));
        } else {
            m_mounted = true;
        }
    }
    ~UnreplaceableFile()
    {
        if (m_mounted) ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH);
    }
    UnreplaceableFile(const UnreplaceableFile&) = delete;
    UnreplaceableFile& operator=(const UnreplaceableFile&) = delete;

    bool mounted() const { return m_mounted; }
    // Takes the bind mount away, leaving the original file under the name.
    void release()
    {
        if (m_mounted) ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH);
        m_mounted = false;
    }

    QString why;

private:
    QString m_target;
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
