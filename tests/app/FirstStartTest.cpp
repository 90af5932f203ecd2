// The first start: no settings file → the demo's written (the demo tool's bytes) and readable;
// anything already at the name → left byte for byte; a write that fails → said, nothing left
// behind, no crash. And where the demo data is found: installed, built, or nowhere.
#include "app/FirstStart.h"
#include "settings/DemoSettings.h"
#include "settings/SettingsCodec.h"
#include "tests/support/SmallDisk.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// Runs firststart::prepareSettings and firststart::findSamples against real temporary folders and
// a small mounted disk, then compares the returned outcome and note with what is on the disk. The
// expected settings are not stored here: they are built by demosettings and settingsfile from the
// same samples folder and the same fixed date that prepareSettings is given, so the byte
// comparison does not depend on the day of the run. Table-driven tests make a fresh folder or disk
// for each row, so neither rows nor tests depend on each other's order.
const QDate kToday(2027, 1, 4);
const QString kSamples = QStringLiteral(FB_SAMPLES_DIR);

// An empty result means either an empty file or one that could not be opened, such as a folder or
// a dangling link. Callers that must tell these apart need a further check.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does not create parent folders, so the folder of path must exist already. A short write or an
// error (-1) differs from the size and gives false.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(FirstStart, NoSettingsFileWritesTheDemosSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The configuration folder does not exist yet on a new account.
    const QString path = dir.filePath(QStringLiteral("config/fareboard/fareboard.in4"));

    const firststart::Result result = firststart::prepareSettings(path, kSamples, kToday);

    EXPECT_EQ(result.outcome, firststart::Result::Outcome::Written);
    EXPECT_TRUE(result.note.contains(QStringLiteral("デモの設定ファイルを作りました")))
        << result.note.toStdString();
    EXPECT_TRUE(result.note.contains(path)) << result.note.toStdString();
    const QByteArray written = bytesOf(path);
    // Both sides use kSamples and kToday; changing either on one side only would break the
    // equality.
    EXPECT_EQ(written, settingsfile::write(demosettings::demoSettings(kSamples, kToday)));
    const settingsfile::ReadResult read = settingsfile::read(written);
    EXPECT_TRUE(read.complete);
    // Reading and writing again must give the same bytes, which shows that the image read back
    // carries everything the file holds.
    EXPECT_EQ(settingsfile::write(read.image), written);
}

TEST(FirstStart, NoDemoDataWritesNothingAndSaysNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fareboard.in4"));
    // The null string stands for "no demo data", matching the empty result findSamples gives when
    // it finds none.
    const firststart::Result result = firststart::prepareSettings(path, QString(), kToday);
    EXPECT_EQ(result.outcome, firststart::Result::Outcome::NoDemo);
    EXPECT_TRUE(result.note.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

struct Existing {
    const char* what;
    // Puts something at path; false when it cannot.
    std::function<bool(const QString& path)> make;
};

TEST(FirstStart, WhateverIsThereIsLeftAsItIs)
{
    // Must outlive the table below, as one row's lambda captures it by reference.
    const QByteArray own = settingsfile::write(SettingsImage {});
    // The damaged row gives its length explicitly: 2 control bytes and the 7 letters of "garbage"
    // make 9. The dangling link matters because QFileInfo::exists follows links and returns false
    // for it, so that check alone would take the name as free.
    const std::vector<Existing> cases = {
        {"an empty file", [](const QString& p) { return writeBytes(p, {}); }},
        {"a damaged file", [](const QString& p) { return writeBytes(p, QByteArray("\x01\x02garbage", 9)); }},
        {"the user's own settings", [&own](const QString& p) { return writeBytes(p, own); }},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }},
        {"a link to nowhere", [](const QString& p) { return QFile::link(p + QStringLiteral(".gone"), p); }},
    };
    for (const Existing& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("fareboard.in4"));
        ASSERT_TRUE(c.make(path));
        const QFileInfo before(path);
        const QByteArray bytes = bytesOf(path);

        const firststart::Result result = firststart::prepareSettings(path, kSamples, kToday);

        EXPECT_EQ(result.outcome, firststart::Result::Outcome::Kept);
        EXPECT_TRUE(result.note.isEmpty());
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        // For the folder and the dangling link both reads are empty, so these rows rest on the
        // other checks.
        EXPECT_EQ(bytesOf(path), bytes);
        // Opening the dangling link for writing would create its target, so the target's absence
        // shows that nothing was written through it.
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".gone")));
        // QDir::System is needed for the dangling link to be listed at all. A count of 1 means
        // that no extra file was left beside the entry.
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 1);
    }
}

// A settings file that cannot be written: the reason in the note, nothing left at the name.
TEST(FirstStart, AFailedWriteIsSaidAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file where the settings file's folder would have to be made.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("config")), "x"));
    // The parent of this path is a regular file, so the failure does not depend on permissions and
    // also happens when the tests run as root.
    const QString path = dir.filePath(QStringLiteral("config/fareboard.in4"));

    const firststart::Result result = firststart::prepareSettings(path, kSamples, kToday);

    EXPECT_EQ(result.outcome, firststart::Result::Outcome::Failed);
    EXPECT_TRUE(result.note.contains(QStringLiteral("デモの設定ファイルを作れませんでした")))
        << result.note.toStdString();
    EXPECT_TRUE(result.note.contains(QStringLiteral("設定のない初期状態で起動します")));
    // The blocking file must survive: clearing it away to make room for the folder would destroy
    // something of the user's.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("config"))), QByteArray("x"));
}

TEST(FirstStart, AFullOrReadOnlyDiskIsSaid)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only disk" : "full disk");
        SmallDisk disk(64);
        // Has to come before the remount and the fill, which both need the disk to be mounted.
        SKIP_WITHOUT_MOUNT(disk);
        if (readOnly) {
            // A remount only changes the flags of the existing mount, so the source and the file
            // system type may be null.
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY, nullptr),
                0);
        } else {
            ASSERT_TRUE(disk.fillLeavingPages(0));
        }
        const QString path = disk.path(QStringLiteral("fareboard.in4"));

        const firststart::Result result = firststart::prepareSettings(path, kSamples, kToday);

        EXPECT_EQ(result.outcome, firststart::Result::Outcome::Failed);
        EXPECT_TRUE(result.note.contains(QStringLiteral("デモの設定ファイルを作れませんでした")))
            << result.note.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
        // The reason is checkedwrite's, after the file's name.
        EXPECT_GT(result.note.indexOf(QStringLiteral("（")), result.note.indexOf(path));
    }
}

struct Layout {
    const char* what;
    // Where the program is, below the temporary folder.
    const char* bin;
    // Where a link to the demo data goes ("" for none).
    const char* samples;
    // The folder found, below the temporary folder ("" for none).
    const char* found;
};

TEST(FirstStart, TheDemoDataIsFoundWhereTheProgramWasInstalledOrBuilt)
{
    // The first two rows fix where the data lies relative to the program: from usr/bin it is
    // ../share/fareboard/samples, from repo/build/bin it is ../../samples. The last row has no
    // data near it and expects an empty result.
    const std::vector<Layout> cases = {
        {"installed", "usr/bin", "usr/share/fareboard/samples", "usr/share/fareboard/samples"},
        {"built in the repository", "repo/build/bin", "repo/samples", "repo/samples"},
        {"copied elsewhere", "here", "", ""},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString bin = dir.filePath(QString::fromLatin1(c.bin));
        ASSERT_TRUE(QDir().mkpath(bin));
        if (*c.samples) {
            const QString link = dir.filePath(QString::fromLatin1(c.samples));
            // Only the parent is made, since QFile::link fails if the link's own name is already
            // taken.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
            ASSERT_TRUE(QFile::link(kSamples, link));
        }
        // The expected path is that of the link, not of its target, so findSamples must return a
        // cleaned path without resolving links. A null QString compares equal to an empty one, so
        // either passes for "none".
        const QString expected
            = *c.found ? QDir::cleanPath(dir.filePath(QString::fromLatin1(c.found))) : QString();
        EXPECT_EQ(firststart::findSamples(bin), expected);
    }
}

TEST(FirstStart, AnIncompleteDemoIsNotUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    // The place is right, the same step from bin as in the installed layout, but fares is empty
    // and nothing else is there. The empty result therefore comes from the folder's contents, not
    // from its location.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("share/fareboard/samples/fares"))));
    EXPECT_TRUE(firststart::findSamples(dir.filePath(QStringLiteral("bin"))).isEmpty());
}

} // namespace
