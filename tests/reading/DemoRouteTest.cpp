// The demo's route 3 with its announcements written in kanji (samples/tape-kanji), read line by
// line as the announcements read it; and its kana file (samples/tape), which is read too.
#include "reading/ReadingStage.h"
#include "sound/AnnouncementFile.h"
#include "tests/support/DemoRouteThree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const auto& kSpoken = demoroutethree::kKanjiFileSpoken;

int linesReadRight(const ReadingStage& stage)
{
    const AnnouncementLoad load = readAnnouncementFile(QStringLiteral(FB_SAMPLE_KANJI_TAPE_DIR "/3tp.csv"));
    EXPECT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
    EXPECT_EQ(load.rows.size(), qsizetype(std::size(kSpoken)));
    int right = 0;
    for (qsizetype i = 0; i < load.rows.size() && i < qsizetype(std::size(kSpoken)); ++i) {
        const ReadingStage::Result r = stage.read(load.rows[i].speechText);
        EXPECT_TRUE(r.complete) << i + 1;
        if (r.kana == QString::fromUtf8(kSpoken[i])) ++right;
    }
    return right;
}

TEST(DemoRouteInKanji, EveryLineIsReadRightWithTheFoldersDictionary)
{
    EXPECT_EQ(
        linesReadRight(ReadingStage(QStringLiteral(FB_SAMPLE_KANJI_TAPE_DIR))), int(std::size(kSpoken)));
}

TEST(DemoRouteInKanji, WithoutItMostLinesAreStillReadRight)
{
    QTemporaryDir empty;
    const int right = linesReadRight(ReadingStage(empty.path()));
    std::cout << "[ FIGURE ] demo route 3 in kanji, no dictionary: " << right << " of " << std::size(kSpoken)
              << "\n";
    // When written: all but the lines of 港町 (twice) and 潮見橋, the names the dictionary holds.
    EXPECT_GE(right, int(std::size(kSpoken)) - 3);
}

} // namespace

namespace {

TEST(DemoRouteInKana, EveryLineIsSaidWithWaForTheParticleAndItsSpacesKept)
{
    const AnnouncementLoad load = readAnnouncementFile(QStringLiteral(FB_SAMPLE_TAPE_DIR "/3tp.csv"));
    ASSERT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
    const auto& spoken = demoroutethree::kKanaFileSpoken;
    ASSERT_EQ(load.rows.size(), qsizetype(spoken.size()));
    const ReadingStage stage(QStringLiteral(FB_SAMPLE_TAPE_DIR));
    for (qsizetype i = 0; i < load.rows.size(); ++i) {
        const ReadingStage::Result r = stage.read(load.rows[i].speechText);
        EXPECT_TRUE(r.complete) << i + 1;
        EXPECT_EQ(r.kana.toStdString(), spoken[std::size_t(i)]) << i + 1;
    }
}

} // namespace
