// One program per settings file: two claims on one file, as two starts of the program make; the
// lock's folder, which no other user can write; leftover locks that name no running program.
#include "app/SingleInstance.h"
#include "platform/PrivateFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Claim = SingleInstance::Claim;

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
    ASSERT_EQ(first.claim(), Claim::Ours);
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    // The same file spelt another way is the same file.
    SingleInstance second(dir.path() + QStringLiteral("/./fareboard.in4"));
    EXPECT_EQ(second.claim(), Claim::OtherAsked);
    EXPECT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(SingleInstanceTest, ProgramsOnOtherFilesRunSideBySide)
{
    SingleInstance first(path(QStringLiteral("a.in4")));
    SingleInstance second(path(QStringLiteral("b.in4")));
    EXPECT_EQ(first.claim(), Claim::Ours);
    EXPECT_EQ(second.claim(), Claim::Ours);
    EXPECT_NE(SingleInstance::serverName(path(QStringLiteral("a.in4"))),
        SingleInstance::serverName(path(QStringLiteral("b.in4"))));
}

TEST_F(SingleInstanceTest, AfterTheFirstHasEndedTheNextStartRuns)
{
    const QString file = path(QStringLiteral("fareboard.in4"));
    {
        SingleInstance first(file);
        ASSERT_EQ(first.claim(), Claim::Ours);
    }
    SingleInstance next(file);
    EXPECT_EQ(next.claim(), Claim::Ours);
    SingleInstance third(file);
    EXPECT_EQ(third.claim(), Claim::OtherAsked);
}

TEST_F(SingleInstanceTest, TheLockLiesInAFolderOnlyThisUserCanWrite)
{
    SingleInstance first(path(QStringLiteral("fareboard.in4")));
    ASSERT_EQ(first.claim(), Claim::Ours);
    const QFileInfo folder(QFileInfo(first.lockPath()).absolutePath());
    EXPECT_NE(folder.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(folder.ownerId(), ::geteuid());
    EXPECT_FALSE(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther));
}

// A lock file that names no running program: taken over at once.
struct Leftover {
    const char* what;
    QByteArray bytes;
    QFile::Permissions permissions;
};

TEST_F(SingleInstanceTest, ALockThatNamesNoRunningProgramIsTakenOver)
{
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    const Leftover leftovers[] = {
        {"empty", {}, rw},
        {"cut short", QByteArrayLiteral("12"), rw},
        {"not a lock's", QByteArrayLiteral("\xff\xfe garbage\n\n\n\n"), rw},
        // Unreadable only to an ordinary user (see the test single_instance_unprivileged).
        {"unreadable", {}, {}},
        {"unreadable with bytes", QByteArrayLiteral("1\nfareboard\n"), {}},
    };
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.what);
        QTemporaryDir folder;
        const QString settings = path(QStringLiteral("fareboard.in4"));
        const QString lock = folder.filePath(SingleInstance::serverName(settings) + QStringLiteral(".lock"));
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(leftover.bytes);
        file.close();
        QFile::setPermissions(lock, leftover.permissions);

        SingleInstance start(settings, folder.path());
        ASSERT_EQ(start.lockPath(), lock);
        EXPECT_EQ(start.claim(), Claim::Ours);
        qint64 pid = 0;
        QString host;
        QString app;
        QLockFile now(lock);
        EXPECT_TRUE(now.getLockInfo(&pid, &host, &app));
        EXPECT_EQ(pid, QCoreApplication::applicationPid()) << "the lock is ours now";
    }
}

TEST_F(SingleInstanceTest, AProgramThatHoldsTheLockButDoesNotAnswerIsNotTakenForAsked)
{
    QTemporaryDir folder;
    const QString settings = path(QStringLiteral("fareboard.in4"));
    // A running program (this one) holds the lock and listens nowhere: a program that hangs.
    QLockFile held(folder.filePath(SingleInstance::serverName(settings) + QStringLiteral(".lock")));
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance start(settings, folder.path());
    EXPECT_EQ(start.claim(), Claim::OtherUnreachable);
}

// --- another user ----------------------------------------------------------------------------

// Runs a shell script as the unprivileged user nobody; false when privileges cannot be dropped.
bool runAsNobody(const QString& script)
{
    return QProcess::execute(QStringLiteral("setpriv"),
               {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                   QStringLiteral("--clear-groups"), QStringLiteral("sh"), QStringLiteral("-c"), script})
        == 0;
}

// The environment variables a case sets, put back afterwards.
class Environment {
public:
    void set(const char* name, const QString& value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(
                name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~Environment()
    {
        for (auto i = m_saved.cbegin(); i != m_saved.cend(); ++i) {
            if (i.value())
                qputenv(i.key().constData(), *i.value());
            else
                qunsetenv(i.key().constData());
        }
    }

private:
    QMap<QByteArray, std::optional<QByteArray>> m_saved;
};

struct Planted {
    const char* what;
    // Set as XDG_RUNTIME_DIR (%1: the shared folder); null: unset, so the runtime folder would
    // be the shared folder's runtime-<user>.
    const char* runtime;
    // What nobody makes in the shared folder before the program starts (%1: the shared folder,
    // %2: the lock's name).
    const char* script;
};

TEST_F(SingleInstanceTest, ALockAnotherUserMadeFirstStopsNoStart)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user (nobody)";
    if (!runAsNobody(QStringLiteral("true"))) GTEST_SKIP() << "cannot drop privileges to nobody";
    const QString userName = qEnvironmentVariable("USER", QStringLiteral("root"));
    const Planted cases[] = {
        {"a lock under the name in the shared temporary folder", "%1/own-runtime",
            "echo 1 > '%1/%2'; chmod 444 '%1/%2'"},
        {"a runtime folder of the other user's", "%1/theirs",
            "mkdir -m 777 '%1/theirs' && mkdir -m 777 '%1/theirs/fareboard' && echo x > "
            "'%1/theirs/fareboard/%2'"},
        {"the fall-back runtime folder made first by the other user", nullptr,
            "mkdir -m 777 '%1/runtime-USER' && mkdir -m 777 '%1/runtime-USER/fareboard' && "
            ": > '%1/runtime-USER/fareboard/%2'"},
    };
    for (const Planted& planted : cases) {
        SCOPED_TRACE(planted.what);
        // The shared folder, as /tmp is: everyone may make files in it.
        QTemporaryDir shared;
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        QTemporaryDir home;
        Environment env;
        env.set("TMPDIR", shared.path());
        env.set("XDG_DATA_HOME", home.path());
        if (planted.runtime) {
            const QString runtime = QString::fromLatin1(planted.runtime).arg(shared.path());
            // This user's own runtime folder, unless the case has the other user make it.
            if (!QString::fromLatin1(planted.script).contains(QLatin1String("theirs")))
                QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.set("XDG_RUNTIME_DIR", runtime);
        } else {
            env.set("XDG_RUNTIME_DIR", QString());
        }
        const QString settings = path(QStringLiteral("fareboard.in4"));
        const QString lockName = SingleInstance::serverName(settings) + QStringLiteral(".lock");
        QString script = QString::fromLatin1(planted.script).arg(shared.path(), lockName);
        script.replace(QStringLiteral("USER"), userName);
        ASSERT_TRUE(runAsNobody(script)) << script.toStdString();

        SingleInstance first(settings);
        EXPECT_EQ(first.claim(), Claim::Ours);
        const QFileInfo folder(QFileInfo(first.lockPath()).absolutePath());
        EXPECT_EQ(folder.ownerId(), 0U) << first.lockPath().toStdString();
        EXPECT_FALSE(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther));
        // The program that runs is still found by the next start.
        SingleInstance second(settings);
        EXPECT_EQ(second.claim(), Claim::OtherAsked);
    }
}

// --- the folder itself -------------------------------------------------------------------------

TEST(PrivateFolder, IsMadeForTheOwnerAloneAndRefusedWhenOthersCouldChangeIt)
{
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("a/b/run"));
    QString why;
    ASSERT_TRUE(privatefolder::ensure(made, &why)) << why.toStdString();
    EXPECT_EQ(QFileInfo(made).permissions()
            & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Ours, but open to everyone: narrowed.
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_TRUE(privatefolder::ensure(open, &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo(open).permissions() & (QFile::WriteGroup | QFile::WriteOther));

    // A link to a folder of ours, and a file, are not folders to keep a lock in.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(made, link));
    EXPECT_FALSE(privatefolder::ensure(link, &why));
    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(privatefolder::ensure(file, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(PrivateFolder, AnotherUsersFolderIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user (nobody)";
    if (!runAsNobody(QStringLiteral("true"))) GTEST_SKIP() << "cannot drop privileges to nobody";
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 01777);
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(runAsNobody(QStringLiteral("mkdir -m 700 '%1'").arg(theirs)));
    QString why;
    EXPECT_FALSE(privatefolder::ensure(theirs, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("ほかのユーザー"))) << why.toStdString();
}

} // namespace
