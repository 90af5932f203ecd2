// The small file beside the settings file: its name, its lines, and how it survives bad input.
#include "ExhibitSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the settings through three layers: the path derived from the settings file's name, the pair
// format and parse on plain bytes, and read and write on a temporary folder. Neither parse nor
// read reports an error: what they can't use becomes a default. Only write tells its caller, by
// its result, that it failed.
TEST(ExhibitSettings, TheFileLiesBesideTheSettingsFile)
{
    EXPECT_EQ(exhibit::settingsPathBeside(QStringLiteral("/a/b/fareboard.in4")),
        QStringLiteral("/a/b/fareboard.view"));
    EXPECT_EQ(
        exhibit::settingsPathBeside(QStringLiteral("/a/my.ride.in4")), QStringLiteral("/a/my.ride.view"));
    EXPECT_EQ(exhibit::settingsPathBeside(QStringLiteral("/a/plain")), QStringLiteral("/a/plain.view"));
}

TEST(ExhibitSettings, WhatIsWrittenReadsBack)
{
    // 7.726 needs all its decimals kept, and 500 and 600000 show dwells far from the default that
    // are still accepted.
    for (const ExhibitSettings s : {ExhibitSettings {}, ExhibitSettings {3.0, true, 12000},
             ExhibitSettings {1.75, false, 500}, ExhibitSettings {7.726, true, 600000}}) {
        EXPECT_EQ(exhibit::parse(exhibit::format(s)), s) << exhibit::format(s).constData();
    }
    EXPECT_EQ(exhibit::format(ExhibitSettings {2.0, true, 5000}),
        QByteArray("scale=2\nfullScreen=1\ndwellMs=5000\n"));
}

TEST(ExhibitSettings, AValueOutOfRangeOrUnreadableGivesItsDefault)
{
    const ExhibitSettings d;
    struct Case {
        const char* text;
        ExhibitSettings expected;
    };
    // Each key falls back by itself. In the last case 16 is taken, and the 17 after it does not
    // turn the scale back into its default.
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
    // Asserted, because without the folder this would only repeat the missing-file case.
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
    // The length 13 takes in the literal's closing zero, so the comparison covers a zero byte too.
    const QByteArray in4Bytes("\x01\x02\x03 settings", 13);
    settings.write(in4Bytes);
    settings.close();

    const QString path = exhibit::settingsPathBeside(in4);
    ASSERT_TRUE(exhibit::write(path, {2.0, false, 3000}));
    // The second write meets an existing file and has to replace its values, not fail or add to
    // them.
    ASSERT_TRUE(exhibit::write(path, {4.0, true, 20000}));
    EXPECT_EQ(exhibit::read(path), (ExhibitSettings {4.0, true, 20000}));
    QFile back(in4);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), in4Bytes);
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ExhibitSettings, AFolderThatCannotBeWrittenFailsTheWrite)
{
    EXPECT_FALSE(exhibit::write(QStringLiteral("/nonexistent-folder-of-fareboard/x.view"), {}));
}

} // namespace
