// faredata's writes on a full disk and onto a named pipe: the old files stay, the reason is on
// standard error and the exit status is not 0; a pipe is never opened, so the tool never waits.
#include "gtfs/Gtfs.h"
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/ImportFeedFixture.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    bool ended = false;
    int status = -1;
    QString err;
};

// The tool with a bounded wait: one that hangs on a pipe is killed and reported as not ended.
ToolRun faredata(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(FAREDATA_BIN), args);
    ToolRun r;
    r.ended = p.waitForFinished(20000);
    if (!r.ended) {
        p.kill();
        p.waitForFinished();
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FaredataWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_in.isValid());
        ASSERT_TRUE(put(csv(), "name,ticket,1,2\r\n駅前,1,0,0\r\n本町,2,180,0\r\n市役所,3,220,180\r\n"));
        ASSERT_TRUE(QDir(m_in.path()).mkdir(QStringLiteral("feed")));
        ASSERT_TRUE(importfixture::writeFolder(feed(), importfixture::feed()));
        gtfs::FeedError error;
        const auto loaded = gtfs::loadFeed(feed(), error);
        ASSERT_TRUE(loaded) << error.text().toStdString();
        m_pattern = loaded->patterns.back().id;
    }
    QString csv() const { return m_in.filePath(QStringLiteral("fares.csv")); }
    QString feed() const { return m_in.filePath(QStringLiteral("feed")); }
    QStringList importTo(const QString& folder) const
    {
        return {QStringLiteral("gtfs"), feed(), QStringLiteral("import"), m_pattern,
            QStringLiteral("--route"), QStringLiteral("12"), QStringLiteral("-o"), folder};
    }

    QTemporaryDir m_in;
    QString m_pattern;
};

// `build` onto a full disk, and `gtfs … import` onto one that is full or has room for the fare
// file only: every old file is kept byte for byte and the tool fails with the reason.
TEST_F(FaredataWrite, AFullDiskKeepsTheOldFilesAndFails)
{
    const struct {
        bool import;
        qint64 freePages;
    } cases[] = {{false, 0}, {true, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << (c.import ? "import, " : "build, ") << c.freePages << " pages free");
        SmallDisk disk(64);
        SKIP_WITHOUT_MOUNT(disk);
        const QString hy3 = disk.path(QStringLiteral("12.hy3"));
        const QString tp = disk.path(QStringLiteral("12tp.csv"));
        const QByteArray oldFares(6622, 'f'), oldTape(500, 't');
        ASSERT_TRUE(put(hy3, oldFares));
        ASSERT_TRUE(put(tp, oldTape));
        ASSERT_TRUE(disk.fillLeavingPages(c.freePages));
        const ToolRun run
            = faredata(c.import ? importTo(disk.path())
                                : QStringList {QStringLiteral("build"), csv(), QStringLiteral("-o"), hy3});
        ASSERT_TRUE(run.ended);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(fileerrors::textOf(ENOSPC))) << run.err.toStdString();
        EXPECT_EQ(bytesOf(hy3), oldFares);
        EXPECT_EQ(bytesOf(tp), oldTape);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files),
            (QStringList {QStringLiteral("12.hy3"), QStringLiteral("12tp.csv")}));
    }
}

// A named pipe, or a folder, under an output name: refused without being opened.
TEST_F(FaredataWrite, APipeOrAFolderUnderAnOutputNameIsRefused)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pipe = out.filePath(QStringLiteral("12.hy3"));
    ASSERT_TRUE(fifo::make(pipe));
    const QString folder = out.filePath(QStringLiteral("9.hy3"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QStringList& args : {QStringList {QStringLiteral("build"), csv(), QStringLiteral("-o"), pipe},
             QStringList {QStringLiteral("build"), csv(), QStringLiteral("-o"), folder},
             importTo(out.path())}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun run = faredata(args);
        ASSERT_TRUE(run.ended) << "the tool waited on the pipe";
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(regularfile::notAFileText())) << run.err.toStdString();
    }
    EXPECT_FALSE(regularfile::isRegularFile(pipe));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("12tp.csv"))));
}

} // namespace
