// The demo's route 3 with its announcements written in kanji (samples/tape-kanji), read line by
// line as the announcements read it; the kana are the demo's own kana file's, as they are said.
#include "AnnouncementFile.h"
#include "ReadingStage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const char* const kSpoken[] = {
    "コノバスワ、クーコーレンラクセンデス。",
    "ツギワ、シヤクショマエデス。",
    "ツギワ、チューオードーリデス。",
    "ツギワ、ケンチョーマエデス。",
    "ツギワ、ケンミンブンカカイカン、ケンリツビジュツカンマエデス。",
    "ツギワ、ミナトマチデス。",
    "ツギワ、ミナトマチニチョーメデス。",
    "ツギワ、フェリーターミナルイリグチデス。",
    "ツギワ、カイヒンコーエンデス。",
    "ツギワ、カイヒンコーエンミナミデス。",
    "ツギワ、シオミバシデス。",
    "ツギワ、シオミデス。",
    "ツギワ、リンカイコーギョーチタイヒガシグチデス。",
    "ツギワ、シンコーデス。",
    "ツギワ、ブツリューセンターマエデス。",
    "ツギワ、クーコードーリデス。",
    "ツギワ、クーコードーリキタデス。",
    "ツギワ、クーコーミナミデス。",
    "ツギワ、クーコーカモツチクデス。",
    "ツギワ、コクサイクーコーダイイチターミナルデス。",
    "ツギワ、シューテン、コクサイクーコーダイニターミナルビルマエデス。",
};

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
