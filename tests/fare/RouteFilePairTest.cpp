/*
 * Checks how a route number is turned into the paths of its fare file and its announcement file,
 * and how the two are written as one unit. One lookup builds the plain names, the other prefers a
 * file already on disk under another letter case. The write tests then read the files back to see
 * that a failure on one leaves the other as it was.
 */
#include "fare/RouteFilePair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file, so the tests
    // compare with texts that are not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& bytes)
{
    // The file closes when the function returns, which flushes the bytes before a test reads them.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class RouteFilePair : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("fares")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("lines")));
        // The folder paths carry no trailing slash, so the expected paths add one.
        folders = {m_dir.filePath(QStringLiteral("fares")), m_dir.filePath(QStringLiteral("lines"))};
    }
    QTemporaryDir m_dir;
    routefiles::Folders folders;
};

} // namespace

TEST_F(RouteFilePair, NamesTheRoutesTwoFilesInTheirFolders)
{
    EXPECT_EQ(routefiles::fareFileName(QStringLiteral("12")), QStringLiteral("12.hy3"));
    EXPECT_EQ(routefiles::announcementFileName(QStringLiteral("12")), QStringLiteral("12tp.csv"));
    const routefiles::Paths named = routefiles::named(folders, QStringLiteral("12"));
    EXPECT_EQ(named.fares, folders.fares + QStringLiteral("/12.hy3"));
    EXPECT_EQ(named.announcements, folders.announcements + QStringLiteral("/12tp.csv"));
    // Nothing there yet: the route's files are the same names.
    EXPECT_EQ(routefiles::existing(folders, QStringLiteral("12")).fares, named.fares);
    EXPECT_EQ(routefiles::existing(folders, QStringLiteral("12")).announcements, named.announcements);
}

TEST_F(RouteFilePair, AnExistingFileUnderAnotherCaseIsTheRoutesAsRouteSettingFindsIt)
{
    // Only the ending differs in case here, and in the next file only the "tp" part; both must be
    // matched.
    put(folders.fares + QStringLiteral("/12.HY3"), "x");
    put(folders.announcements + QStringLiteral("/12Tp.csv"), "y");
    const routefiles::Paths existing = routefiles::existing(folders, QStringLiteral("12"));
    EXPECT_EQ(existing.fares, folders.fares + QStringLiteral("/12.HY3"));
    EXPECT_EQ(existing.announcements, folders.announcements + QStringLiteral("/12Tp.csv"));
    // The names of a new route stay exactly the route's own.
    EXPECT_EQ(
        routefiles::named(folders, QStringLiteral("12")).fares, folders.fares + QStringLiteral("/12.hy3"));
}

TEST_F(RouteFilePair, WritesBothFilesOrNeither)
{
    // Old contents are put in place first, so the write has to replace files and not just create
    // them.
    const routefiles::Paths paths = routefiles::named(folders, QStringLiteral("3"));
    put(paths.fares, "old fares");
    put(paths.announcements, "old lines");

    ASSERT_FALSE(routefiles::write(paths, "new fares", QByteArray("new lines")).failed());
    EXPECT_EQ(contents(paths.fares), "new fares");
    EXPECT_EQ(contents(paths.announcements), "new lines");

    // The announcement file's name taken by a folder: neither file is written.
    const routefiles::Paths blocked {paths.fares, m_dir.filePath(QStringLiteral("lines/4tp.csv"))};
    // Creates a folder at the very path of the announcement file, which makes that file impossible
    // to write.
    ASSERT_TRUE(QDir().mkpath(blocked.announcements));
    const checkedwrite::Failure failure
        = routefiles::write(blocked, "newer fares", QByteArray("newer lines"));
    ASSERT_TRUE(failure.failed());
    // The failure names the announcement path, although the fare file comes first in the pair.
    EXPECT_EQ(failure.path, blocked.announcements);
    EXPECT_EQ(routefiles::failureText(failure), blocked.announcements + QStringLiteral(": ") + failure.why);
    EXPECT_EQ(contents(paths.fares), "new fares");
}

TEST_F(RouteFilePair, WithoutAnnouncementsOnlyTheFareFileIsWritten)
{
    const routefiles::Paths paths = routefiles::named(folders, QStringLiteral("5"));
    // With nullopt there are no announcements to write, and no empty file may be left in their
    // place.
    ASSERT_FALSE(routefiles::write(paths, "fares", std::nullopt).failed());
    EXPECT_EQ(contents(paths.fares), "fares");
    EXPECT_FALSE(QFile::exists(paths.announcements));
}
