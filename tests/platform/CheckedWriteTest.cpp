// The one checked write: a full disk, a pipe, a device or a folder under the name, and a
// replace that fails half-way all keep the old files and say why; files written together are
// written both or neither.
#include "platform/CheckedWrite.h"
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

// The names in a folder but the disk filler's: what a write left behind.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

const QString kNoSpace = fileerrors::textOf(ENOSPC);

TEST(CheckedWrite, ReplacesTheOldFileKeepingItsPermissionsAndLeavesNothingBeside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("3.hy3"));
    put(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(checkedwrite::writeFile(path, "new bytes"), QString());
    EXPECT_EQ(bytesOf(path), QByteArray("new bytes"));
    EXPECT_EQ(QFile::permissions(path),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(namesIn(dir.path()), QStringList {QStringLiteral("3.hy3")});
}

TEST(CheckedWrite, WritesThroughASymbolicLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.view"));
    const QString link = dir.filePath(QStringLiteral("fareboard.view"));
    put(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    EXPECT_EQ(checkedwrite::writeFile(link, "scale=2\n"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(real), QByteArray("scale=2\n"));
}

// A full disk, or one that fills during the write: nothing renamed, the old bytes kept, the
// temporary file gone, and the reason is the full disk.
TEST(CheckedWrite, AFullDiskKeepsTheOldFile)
{
    const struct {
        qint64 freePages;
        qsizetype newBytes;
    } cases[] = {{0, 10}, {0, 6622}, {1, 6622}, {1, 4097}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freePages << " pages free, " << c.newBytes << " bytes");
        SmallDisk disk(32);
        SKIP_WITHOUT_MOUNT(disk);
        const QString path = disk.path(QStringLiteral("3.hy3"));
        const QByteArray old(6622, 'o');
        put(path, old);
        ASSERT_TRUE(disk.fillLeavingPages(c.freePages));
        EXPECT_EQ(checkedwrite::writeFile(path, QByteArray(c.newBytes, 'n')), kNoSpace);
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(namesIn(disk.path()), QStringList {QStringLiteral("3.hy3")});
    }
}

TEST(CheckedWrite, ANewFileOnAFullDiskIsNotLeftEmpty)
{
    SmallDisk disk(16);
    SKIP_WITHOUT_MOUNT(disk);
    ASSERT_TRUE(disk.fillLeavingPages(0));
    const QString path = disk.path(QStringLiteral("fareboard.view"));
    EXPECT_EQ(checkedwrite::writeFile(path, "scale=2\n"), kNoSpace);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Something other than a file under the name is refused without being opened: a pipe would
// wait for a reader, a device would take the bytes, a folder would be replaced.
TEST(CheckedWrite, RefusesWhatIsNotARegularFileWithoutOpeningIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("12.hy3"));
    ASSERT_TRUE(fifo::make(pipe));
    const QString folder = dir.filePath(QStringLiteral("12tp.csv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString device = dir.filePath(QStringLiteral("null.view"));
    const bool haveDevice
        = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; // root only
    const QString linkToPipe = dir.filePath(QStringLiteral("link.hy3"));
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));

    QStringList targets {pipe, folder, linkToPipe};
    if (haveDevice) targets << device;
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        QString why;
        EXPECT_TRUE(fifo::endsInTime(pipe, [&] { why = checkedwrite::writeFile(target, "bytes"); }));
        EXPECT_EQ(why, regularfile::notAFileText());
        EXPECT_EQ(checkedwrite::targetProblem(target), regularfile::notAFileText());
    }
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(checkedwrite::targetProblem(dir.filePath(QStringLiteral("new.hy3"))), QString());
}

TEST(CheckedWrite, AMissingFolderIsSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(
        checkedwrite::writeFile(dir.filePath(QStringLiteral("no/3.hy3")), "x"), fileerrors::textOf(ENOENT));
}

// Two files that belong together on a disk that fills part-way: the new files alone need three
// pages, so with fewer free neither old file changes; with room both are written.
TEST(CheckedWrite, TwoFilesOnADiskThatFillsAreWrittenBothOrNeither)
{
    const QByteArray oldFares(100, 'a'), oldLines(200, 'b');
    const QByteArray newFares(3000, 'A'), newLines(6000, 'B');
    for (const qint64 freePages : {0, 1, 2, 12}) {
        SCOPED_TRACE(testing::Message() << freePages << " pages free");
        SmallDisk disk(64);
        SKIP_WITHOUT_MOUNT(disk);
        const QString fares = disk.path(QStringLiteral("12.hy3"));
        const QString lines = disk.path(QStringLiteral("12tp.csv"));
        put(fares, oldFares);
        put(lines, oldLines);
        ASSERT_TRUE(disk.fillLeavingPages(freePages));
        const checkedwrite::Failure failure
            = checkedwrite::writeTogether({{fares, newFares}, {lines, newLines}});
        const bool room = freePages >= 12;
        EXPECT_EQ(failure.failed(), !room);
        EXPECT_EQ(bytesOf(fares), room ? newFares : oldFares);
        EXPECT_EQ(bytesOf(lines), room ? newLines : oldLines);
        if (!room) {
            EXPECT_EQ(failure.why, kNoSpace);
            EXPECT_TRUE(failure.path == fares || failure.path == lines);
        }
        EXPECT_EQ(namesIn(disk.path()), (QStringList {QStringLiteral("12.hy3"), QStringLiteral("12tp.csv")}));
    }
}

// The second file cannot take its place after the first has: the first is put back as it was,
// or removed where there was none.
TEST(CheckedWrite, WhenTheSecondCannotBeReplacedTheFirstIsPutBack)
{
    for (const bool firstExisted : {true, false}) {
        SCOPED_TRACE(firstExisted ? "first file there" : "first file new");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fares = dir.filePath(QStringLiteral("12.hy3"));
        const QString lines = dir.filePath(QStringLiteral("12tp.csv"));
        if (firstExisted) put(fares, "old fares");
        put(lines, "old lines");
        UnreplaceableFile stuck(lines);
        SKIP_WITHOUT_MOUNT(stuck);
        const checkedwrite::Failure failure
            = checkedwrite::writeTogether({{fares, "new fares"}, {lines, "new lines"}});
        EXPECT_TRUE(failure.failed());
        EXPECT_EQ(failure.path, lines);
        EXPECT_EQ(failure.why, fileerrors::textOf(EBUSY));
        EXPECT_EQ(bytesOf(fares), firstExisted ? QByteArray("old fares") : QByteArray("<missing>"));
        stuck.release();
        EXPECT_EQ(bytesOf(lines), QByteArray("old lines"));
        QStringList expected {QStringLiteral("12tp.csv")};
        if (firstExisted) expected.prepend(QStringLiteral("12.hy3"));
        EXPECT_EQ(namesIn(dir.path()), expected);
    }
}

} // namespace
