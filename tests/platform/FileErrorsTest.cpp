// The common file errors in Japanese, from errno values and from the texts QFile gives.
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The same Japanese phrase must come out two ways: from the bare errno number through textOf, and
// from a finished English sentence through inJapanese.
TEST(FileErrors, TheCommonErrorsAreSaidInJapanese)
{
    const struct {
        int errnoValue;
        const char16_t* japanese;
    } cases[] = {
        {ENOENT, u"見つかりません"},
        {EISDIR, u"フォルダーです"},
        {EACCES, u"許可されていません"},
        {ENOSPC, u"ディスクの空き容量がありません"},
        {EROFS, u"読み取り専用"},
    };
    for (const auto& c : cases) {
        // Puts the system's own wording into a failure message, so the failing case can be told
        // from the others.
        SCOPED_TRACE(std::strerror(c.errnoValue));
        const QString japanese = QString::fromUtf16(c.japanese);
        EXPECT_TRUE(fileerrors::textOf(c.errnoValue).contains(japanese));
        // The system's English inside a longer description is replaced, the rest kept.
        const QString system = QStringLiteral("Cannot open /data/x.fare: %1")
                                   .arg(QString::fromLocal8Bit(std::strerror(c.errnoValue)));
        const QString said = fileerrors::inJapanese(system);
        // The prefix check catches a replacement that swallows the whole text. For ENOENT, the
        // part up to "x.fare: " stays and what follows becomes the phrase with 見つかりません.
        EXPECT_TRUE(said.startsWith(QStringLiteral("Cannot open /data/x.fare: "))) << said.toStdString();
        EXPECT_TRUE(said.contains(japanese)) << said.toStdString();
    }
}

TEST(FileErrors, OtherTextsAreLeftAsTheyAre)
{
    EXPECT_EQ(fileerrors::inJapanese(QStringLiteral("設定ファイルが壊れています")),
        QStringLiteral("設定ファイルが壊れています"));
    EXPECT_EQ(fileerrors::inJapanese(QString()), QString());
    // EPIPE has no Japanese text, so textOf falls back to what strerror gives, decoded from the
    // local 8-bit encoding.
    EXPECT_EQ(fileerrors::textOf(EPIPE), QString::fromLocal8Bit(std::strerror(EPIPE)));
}

TEST(FileErrors, QtsOwnWordsForAFolderAreSaidInJapanese)
{
    // QSaveFile words this itself and sets no strerror text, so a match on the system's EISDIR
    // wording would miss it.
    EXPECT_TRUE(fileerrors::inJapanese(QStringLiteral("Filename refers to a directory"))
                    .contains(QStringLiteral("フォルダーです")));
}

TEST(FileErrors, WhatOpeningAndWritingReportIsJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile missing(QDir(dir.path()).filePath(QStringLiteral("missing.fare")));
    const regularfile::OpenResult opened = regularfile::openForReading(missing);
    EXPECT_EQ(opened.outcome, regularfile::Opened::Failed);
    // openForReading already gives Japanese in errorText, unlike the save below, whose errorString
    // has to go through inJapanese first.
    EXPECT_TRUE(opened.errorText.contains(QStringLiteral("見つかりません")))
        << opened.errorText.toStdString();

    // Saving where a folder has the file's name.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QSaveFile save(folder);
    // The open itself fails, before any data is written, because the target name belongs to a
    // folder.
    EXPECT_FALSE(save.open(QIODevice::WriteOnly));
    const QString said = fileerrors::inJapanese(save.errorString());
    EXPECT_TRUE(said.contains(QStringLiteral("フォルダーです"))) << said.toStdString();
}

} // namespace
