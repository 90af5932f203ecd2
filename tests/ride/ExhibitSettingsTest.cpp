// The small file beside the settings file: its name, its lines, and how it survives bad input.
#include "ride/ExhibitSettings.h"
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"
#include "tests/support/Fifo.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Checks how ExhibitSettings becomes text and a file, and comes back. format writes key=value
// lines and parse reads them, falling back to the default for each value it can't use; read and
// write carry that text to and from the path that settingsPathBeside derives from the settings
// file's name. The parse tests work on bytes alone, while the file tests use a temporary folder, a
// pipe and a small full disk. Write answers with an empty string on success and an error text
// otherwise.
TEST(ExhibitSettings, TheFileLiesBesideTheSettingsFile)
{
    EXPECT_EQ(exhibit::settingsPathBeside(QStringLiteral("/a/b/fareboard.in4")),
        QStringLiteral("/a/b/fareboard.view"));
    // Only the last suffix is replaced, so the dot inside my.ride stays. A name without a suffix
    // gets .view added.
    EXPECT_EQ(
        exhibit::settingsPathBeside(QStringLiteral("/a/my.ride.in4")), QStringLiteral("/a/my.ride.view"));
    EXPECT_EQ(exhibit::settingsPathBeside(QStringLiteral("/a/plain")), QStringLiteral("/a/plain.view"));
}

TEST(ExhibitSettings, WhatIsWrittenReadsBack)
{
    // 1.0 / 3.0 + 1.0 has no exact decimal form and 15.999999999 lies just below 16, so a format
    // that kept only a few digits would not read back equal.
    for (const ExhibitSettings& s : {ExhibitSettings {}, ExhibitSettings {3.0, true, 12000},
             ExhibitSettings {1.75, false, 500}, ExhibitSettings {7.726, true, 600000},
             ExhibitSettings {1.0 / 3.0 + 1.0, false, 5000}, ExhibitSettings {15.999999999, false, 5000}}) {
        EXPECT_EQ(exhibit::parse(exhibit::format(s)), s) << exhibit::format(s).constData();
    }
    // The exact bytes are fixed here: a whole scale has no decimal point and a flag is written as
    // 1 or 0.
    EXPECT_EQ(exhibit::format(ExhibitSettings {2.0, true, 5000}),
        QByteArray("scale=2\nfullScreen=1\ndwellMs=5000\n"));
}

TEST(ExhibitSettings, TheStopButtonsKeysReadBackAndAreWrittenOnlyWhenSet)
{
    ExhibitSettings on;
    on.stopButton = true;
    on.stopChime = QStringLiteral("/home/運転士/音/ピンポン.wav");
    on.stopLine = QStringLiteral("次、停車します。");
    EXPECT_EQ(exhibit::parse(exhibit::format(on)), on);
    // The stop button's keys come after the three older ones, and both texts are written as UTF-8.
    EXPECT_EQ(exhibit::format(on),
        QByteArray("scale=1\nfullScreen=0\ndwellMs=5000\nstopButton=1\nstopChime=") + on.stopChime.toUtf8()
            + "\nstopLine=" + on.stopLine.toUtf8() + '\n');
    // The defaults write nothing more than the file always had.
    EXPECT_EQ(exhibit::format(ExhibitSettings {}), QByteArray("scale=1\nfullScreen=0\ndwellMs=5000\n"));
    EXPECT_EQ(ExhibitSettings {}.stopLineOrDefault(), QStringLiteral("次、止まります。"));
    // A line typed with breaks is kept on its line.
    ExhibitSettings broken;
    // A break inside the line becomes one space and the one at its end is dropped. Written as it
    // is, the first break would end the value and leave the rest as a line without a key.
    broken.stopLine = QStringLiteral("次、\n止まります。\r\n");
    EXPECT_EQ(exhibit::parse(exhibit::format(broken)).stopLine, QStringLiteral("次、 止まります。"));
}

TEST(ExhibitSettings, ABadStopButtonValueGivesItsDefaultAndNamesTheLine)
{
    struct Case {
        QByteArray text;
        bool stopButton;
        QString stopChime;
        QString stopLine;
        // Counted from 1; 0 means that no line was bad.
        int badLine;
    };
    // The limit counts characters, not bytes: あ is one QChar but three bytes in UTF-8, so a limit
    // on bytes would refuse longestLine as well.
    const QString longLine(ExhibitSettings::kMaxStopLineChars + 1, QChar(u'あ'));
    const QString longestLine(ExhibitSettings::kMaxStopLineChars, QChar(u'あ'));
    const Case cases[] = {
        {"stopButton=1\n", true, {}, {}, 0},
        {"stopButton=0\n", false, {}, {}, 0},
        {"stopButton=2\n", false, {}, {}, 1},
        {"stopButton=yes\nstopLine=x\n", false, {}, QStringLiteral("x"), 1},
        {"stopButton=\n", false, {}, {}, 1},
        {"dwellMs=5000\nstopChime=\xff\xfe.wav\n", false, {}, {}, 2},
        {"stopLine=" + longLine.toUtf8() + '\n', false, {}, {}, 1},
        {"stopLine=" + longestLine.toUtf8() + '\n', false, {}, longestLine, 0},
        {"stopChime=  /a b/c.wav  \n", false, QStringLiteral("/a b/c.wav"), {}, 0},
        {"stopLine=\n", false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.constData());
        // Starts at a value no case expects, so a 0 shows that parse has set it.
        int badLine = -1;
        const ExhibitSettings s = exhibit::parse(c.text, &badLine);
        EXPECT_EQ(s.stopButton, c.stopButton);
        EXPECT_EQ(s.stopChime, c.stopChime);
        EXPECT_EQ(s.stopLine, c.stopLine);
        EXPECT_EQ(badLine, c.badLine);
        EXPECT_EQ(s.dwellMs, ExhibitSettings {}.dwellMs);
    }
}

TEST(ExhibitSettings, AValueOutOfRangeOrUnreadableGivesItsDefault)
{
    const ExhibitSettings d;
    struct Case {
        const char* text;
        ExhibitSettings expected;
    };
    // A bad value does not undo an earlier good one: scale=16 is the largest scale tried that is
    // accepted, and the 17 after it leaves 16 in place. The dwell of 99999999999 does not fit a
    // 32-bit int. Spaces around the key and the value, a carriage return and a missing last line
    // break do no harm.
    const Case cases[] = {
        {"", d},
        {"scale=0.2\nfullScreen=2\ndwellMs=100\n", d},
        {"scale=nan\nscale=inf\ndwellMs=99999999999\n", d},
        {"scale=abc\nfullScreen=yes\ndwellMs=5s\n", d},
        {"junk\n=3\nother=1\n", d},
        {"  scale = 2.5 \r\nfullScreen=1\r\n", {2.5, true, d.dwellMs}},
        {"dwellMs=10000", {d.scale, d.fullScreen, 10000}},
        {"scale=16\nscale=17\n", {16.0, false, d.dwellMs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exhibit::parse(QByteArray(c.text)), c.expected) << c.text;
}

TEST(ExhibitSettings, AMissingFileOrAFolderReadsAsTheDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(exhibit::read(dir.filePath(QStringLiteral("none.view"))), ExhibitSettings {});
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.view")));
    EXPECT_EQ(exhibit::read(dir.filePath(QStringLiteral("folder.view"))), ExhibitSettings {});
}

TEST(ExhibitSettings, WritingReplacesTheFileAndLeavesTheSettingsFileAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in4 = dir.filePath(QStringLiteral("fareboard.in4"));
    QFile settings(in4);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The length of 13 is three control bytes, the nine characters after them and the closing NUL,
    // so the comparison below also covers bytes that are not text.
    const QByteArray in4Bytes("\x01\x02\x03 settings", 13);
    settings.write(in4Bytes);
    settings.close();

    const QString path = exhibit::settingsPathBeside(in4);
    ASSERT_EQ(exhibit::write(path, {2.0, false, 3000}), QString());
    // The second write meets an existing file, which it must replace rather than refuse or append
    // to.
    ASSERT_EQ(exhibit::write(path, {4.0, true, 20000}), QString());
    EXPECT_EQ(exhibit::read(path), (ExhibitSettings {4.0, true, 20000}));
    QFile back(in4);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), in4Bytes);
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ExhibitSettings, AFolderThatCannotBeWrittenFailsTheWrite)
{
    // Write does not create a missing folder; it answers with a text.
    EXPECT_NE(exhibit::write(QStringLiteral("/nonexistent-folder-of-fareboard/x.view"), {}), QString());
}

// A damaged file gives the defaults (for what it damages) and a note for the log, never a fault;
// a file that is not there is the first start and says nothing.
TEST(ExhibitSettings, ADamagedFileGivesTheDefaultsAndANote)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ExhibitSettings d;
    struct Case {
        const char* name;
        QByteArray bytes;
        ExhibitSettings expected;
        bool noted;
    };
    // 37 is odd, so the first 256 steps give each byte value once, line breaks, NULs and equals
    // signs among them. Char keeps the low eight bits: i = 0 gives 11, and i = 7 gives 270, which
    // becomes 14.
    QByteArray binary(300, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 37 + 11);
    // An unknown key with a value, as in newer.view, is passed over without a note, but a line cut
    // off before its equals sign is noted. The NUL spoils only the scale on its own line; its
    // length is given because the literal would otherwise end there. In large.view even the good
    // scale is dropped: a file that long is refused as a whole.
    const Case cases[] = {
        {"good.view", "scale=2\nfullScreen=1\ndwellMs=7000\n", {2.0, true, 7000}, false},
        {"newer.view", "scale=2\nbrightness=3\n", {2.0, false, d.dwellMs}, false},
        {"empty.view", "", d, false},
        {"range.view", "scale=2\ndwellMs=1\n", {2.0, false, d.dwellMs}, true},
        {"cut.view", "scale=2\nfullScr", {2.0, false, d.dwellMs}, true},
        {"binary.view", binary, d, true},
        {"nul.view", QByteArray("scale=3\0\nfullScreen=1\n", 23), {d.scale, true, d.dwellMs}, true},
        {"large.view", "scale=2\n" + QByteArray(5000, '#'), d, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        QString note;
        EXPECT_EQ(exhibit::read(path, &note), c.expected);
        EXPECT_EQ(!note.isEmpty(), c.noted) << note.toStdString();
        // The note names the file, so a line in the log can be traced to it.
        if (c.noted) {
            EXPECT_TRUE(note.contains(path)) << note.toStdString();
        }
    }
    // Filled beforehand to show that read empties the note when the file is missing.
    QString note = QStringLiteral("left over");
    EXPECT_EQ(exhibit::read(dir.filePath(QStringLiteral("none.view")), &note), d);
    EXPECT_EQ(note, QString());
}

// A pipe under the name: reading gives the defaults and a note, writing is refused, and neither
// waits for the other end.
TEST(ExhibitSettings, APipeUnderTheNameIsNeitherReadNorWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fareboard.view"));
    ASSERT_TRUE(fifo::make(path));
    QString note, why;
    // Set to values other than the defaults, so the comparison below shows that read really
    // returned.
    ExhibitSettings read {3.0, true, 600};
    // Opening a pipe normally blocks until its other end is opened, so both calls run under a time
    // limit instead of hanging the whole test run.
    EXPECT_TRUE(fifo::endsInTime(path, [&] {
        read = exhibit::read(path, &note);
        why = exhibit::write(path, {2.0, true, 3000});
    }));
    EXPECT_EQ(read, ExhibitSettings {});
    EXPECT_TRUE(note.contains(regularfile::notAFileText())) << note.toStdString();
    EXPECT_EQ(why, regularfile::notAFileText());
    // The pipe is still there: write has not put a regular file in its place.
    EXPECT_FALSE(regularfile::isRegularFile(path));
}

TEST(ExhibitSettings, AFullDiskKeepsTheOldFileAndSaysSo)
{
    SmallDisk disk(16);
    SKIP_WITHOUT_MOUNT(disk);
    const QString path = disk.path(QStringLiteral("fareboard.view"));
    ASSERT_EQ(exhibit::write(path, {2.0, false, 3000}), QString());
    ASSERT_TRUE(disk.fillLeavingPages(0));
    // The text must be the one for ENOSPC, so the operator learns that the disk is full and not
    // just that saving failed.
    EXPECT_EQ(exhibit::write(path, {4.0, true, 20000}), fileerrors::textOf(ENOSPC));
    // The old values can only survive if write leaves the existing file untouched until the new
    // bytes are stored.
    EXPECT_EQ(exhibit::read(path), (ExhibitSettings {2.0, false, 3000}));
}

} // namespace
