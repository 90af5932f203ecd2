// The picture's size and where the board goes in it.
#include "recording/RecordingFormat.h"

#include <gtest/gtest.h>

namespace {

using recording::PictureSize;

// Checks how a recording's picture is sized, how the board is fitted into it, and how a file name
// selects the container. The first test passes each size from pictureSize straight on to
// boardPlacement, so an expected rectangle depends on both calls. The second reads the container
// back through an output argument.
TEST(RecordingFormat, PictureSizesAndTheBoardCentredWithItsShapeKept)
{
    struct Case {
        PictureSize size;
        QSize board;
        QSize picture;
        QRectF placement;
    };
    // The board grows until one side fits and the rest is split evenly: 260 by 260 in 1920 by 1080
    // becomes 1080 by 1080, leaving (1920 - 1080) / 2 = 420 on each side.
    const Case cases[] = {
        {PictureSize::Board, {497, 260}, {498, 260}, {0.5, 0, 497, 260}}, // sides made even
        {PictureSize::Board, {994, 520}, {994, 520}, {0, 0, 994, 520}},
        {PictureSize::Hd720, {497, 260}, {1280, 720},
            {0, (720 - 260 * 1280.0 / 497) / 2, 1280, 260 * 1280.0 / 497}},
        {PictureSize::Hd1080, {497, 260}, {1920, 1080},
            {0, (1080 - 260 * 1920.0 / 497) / 2, 1920, 260 * 1920.0 / 497}},
        {PictureSize::Hd1080, {260, 260}, {1920, 1080},
            {420, 0, 1080, 1080}}, // a tall board: bars at the sides
    };
    for (const Case& c : cases) {
        const QSize picture = recording::pictureSize(c.size, c.board);
        EXPECT_EQ(picture, c.picture);
        const QRectF at = recording::boardPlacement(picture, c.board);
        EXPECT_NEAR(at.x(), c.placement.x(), 1e-9);
        EXPECT_NEAR(at.y(), c.placement.y(), 1e-9);
        EXPECT_NEAR(at.width(), c.placement.width(), 1e-9);
        EXPECT_NEAR(at.height(), c.placement.height(), 1e-9);
    }
    EXPECT_TRUE(recording::boardPlacement({1280, 720}, {}).isEmpty());
}

TEST(RecordingFormat, TheFileEndingNamesTheContainer)
{
    // Starts as WebM so that the Mp4 expected below has to be written by the call.
    recording::Container c = recording::Container::WebM;
    EXPECT_TRUE(recording::containerForPath(QStringLiteral("/tmp/ride.MP4"), &c));
    EXPECT_EQ(c, recording::Container::Mp4);
    EXPECT_TRUE(recording::containerForPath(QStringLiteral("ride.webm"), &c));
    EXPECT_EQ(c, recording::Container::WebM);
    // The last ending decides, and a bare mp4 without a dot has none.
    for (const char* name : {"ride.mkv", "ride", "mp4", "ride.mp4.txt"})
        EXPECT_FALSE(recording::containerForPath(QString::fromLatin1(name), &c)) << name;
}

} // namespace
