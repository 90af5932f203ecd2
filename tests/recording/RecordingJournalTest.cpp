// The journal of recordings under way: what a later start finds, the names leftovers take, and
// what is said about them.
#include "recording/RecordingJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Exercises the journal on real files in a temporary folder. A recording is noted with its partial
// file and its chosen name; recoverLeftovers then moves a partial file still present to a free
// name and returns what it moved, which describe turns into a message. An entry that was
// forgotten, or whose file is gone, yields nothing. The helper here writes the files the tests
// start from.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(RecordingJournal, IsBesideTheSettingsFile)
{
    EXPECT_EQ(RecordingJournal::pathBeside(QStringLiteral("/a/b/fareboard.in4")),
        QStringLiteral("/a/b/fareboard.recording"));
    // Just the last suffix is replaced, so a dot inside the name survives.
    EXPECT_EQ(RecordingJournal::pathBeside(QStringLiteral("/a/mimoza.v2.in4")),
        QStringLiteral("/a/mimoza.v2.recording"));
}

TEST(RecordingJournal, ALeftoverTakesTheFirstFreeNameAndTheRestStay)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("ride.mp4"));
    struct Case {
        QStringList taken; // files there before
        const char* keptAs;
    };
    // Each row also takes the name the row before it ended up with, which pushes the search one
    // step further.
    const Case cases[] = {
        {{}, "ride.mp4"},
        {{QStringLiteral("ride.mp4")}, "ride (中断).mp4"},
        {{QStringLiteral("ride.mp4"), QStringLiteral("ride (中断).mp4")}, "ride (中断 2).mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptAs);
        // The cases share one folder, so the file kept by the previous case must go first or it
        // would count as taken. Hidden files are listed too because partial names begin with a
        // dot.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        for (const QString& name : c.taken)
            touch(dir.filePath(name), "earlier");
        const QString part = dir.filePath(QStringLiteral(".ride.mp4.a1b2c3.part"));
        // Other bytes than in the earlier files, so the reads below show that nothing was
        // overwritten.
        touch(part, "recorded");
        RecordingJournal journal(dir.filePath(QStringLiteral("fareboard.recording")));
        ASSERT_TRUE(journal.note(part, chosen));
        const std::vector<RecordingJournal::Recovered> found = journal.recoverLeftovers();
        ASSERT_EQ(found.size(), 1U);
        const QString keptAs = dir.filePath(QString::fromUtf8(c.keptAs));
        EXPECT_EQ(found[0].to, keptAs);
        EXPECT_FALSE(QFile::exists(part));
        QFile kept(keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("recorded"));
        for (const QString& name : c.taken) {
            QFile earlier(dir.filePath(name));
            ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
            EXPECT_EQ(earlier.readAll(), QByteArray("earlier")) << name.toStdString();
        }
        const QString said = RecordingJournal::describe(found);
        EXPECT_TRUE(said.contains(keptAs)) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("止まりました"))) << said.toStdString();
        // Recovery also drops the entry, so a second call does not report the same recording
        // again.
        EXPECT_TRUE(journal.recoverLeftovers().empty()) << "found once";
    }
}

TEST(RecordingJournal, AFinishedRecordingOrAGoneFileLeavesNothingToSay)
{
    QTemporaryDir dir;
    const QString journalPath = dir.filePath(QStringLiteral("fareboard.recording"));
    RecordingJournal journal(journalPath);
    const QString finished = dir.filePath(QStringLiteral(".a.mp4.000001.part"));
    const QString gone = dir.filePath(QStringLiteral(".b.webm.000002.part"));
    // The second partial file is noted below but not created, which stands for one deleted since.
    touch(finished);
    ASSERT_TRUE(journal.note(finished, dir.filePath(QStringLiteral("a.mp4"))));
    ASSERT_TRUE(journal.note(gone, dir.filePath(QStringLiteral("b.webm"))));
    journal.forget(finished);
    QFile::remove(finished);
    const std::vector<RecordingJournal::Recovered> found = journal.recoverLeftovers();
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(RecordingJournal::describe(found).isEmpty());
    // Once no entry is left the journal file itself is gone, not just empty.
    EXPECT_FALSE(QFile::exists(journalPath)) << "emptied";
    // No journal at all: nothing noted, nothing found.
    RecordingJournal none;
    // A journal built without a path reports the failed note through its return value.
    EXPECT_FALSE(none.note(finished, dir.filePath(QStringLiteral("a.mp4"))));
    EXPECT_TRUE(none.recoverLeftovers().empty());
}

} // namespace
