// One program per settings file: two claims on one file, as two starts of the program make.
#include "SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test has its own temporary folder, so its paths match no other test's. No settings file is
// created; only the path is claimed.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(SingleInstanceTest, ASecondStartOnTheSameFileAsksTheFirstToComeToTheFront)
{
    SingleInstance first(path(QStringLiteral("fareboard.in4")));
    ASSERT_TRUE(first.claim());
    // Connected before the second claim, as a spy misses earlier signals.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    // The same file spelt another way is the same file.
    SingleInstance second(dir.path() + QStringLiteral("/./fareboard.in4"));
    EXPECT_FALSE(second.claim());
    // wait() runs the event loop and counts only a signal arriving meanwhile, so the request must
    // reach first after claim() has returned.
    EXPECT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(SingleInstanceTest, ProgramsOnOtherFilesRunSideBySide)
{
    SingleInstance first(path(QStringLiteral("a.in4")));
    SingleInstance second(path(QStringLiteral("b.in4")));
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(second.claim());
    EXPECT_NE(SingleInstance::serverName(path(QStringLiteral("a.in4"))),
        SingleInstance::serverName(path(QStringLiteral("b.in4"))));
}

TEST_F(SingleInstanceTest, AfterTheFirstHasEndedTheNextStartRuns)
{
    const QString file = path(QStringLiteral("fareboard.in4"));
    {
        // The inner scope destroys first, which must give up its claim before next tries.
        SingleInstance first(file);
        ASSERT_TRUE(first.claim());
    }
    SingleInstance next(file);
    EXPECT_TRUE(next.claim());
    // A refused third claim shows that next really holds the file.
    SingleInstance third(file);
    EXPECT_FALSE(third.claim());
}

} // namespace
