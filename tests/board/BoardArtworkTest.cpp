#include "board/BoardArtwork.h"

#include <QRect>
#include <gtest/gtest.h>
#include <string>

namespace {

// Controls of the window in px (the design layout in twips / 15).
constexpr int kDigitX[6] = {32, 106, 180, 255, 329, 403};
constexpr int kDigitY[2] = {133, 191};
constexpr int kLabelX[12] = {40, 114, 189, 263, 338, 412, 40, 114, 189, 263, 338, 409};
constexpr int kLabelY[12] = {112, 112, 112, 112, 112, 112, 170, 171, 171, 171, 171, 171};
const QRect kSign(53, 32, 390, 39);

bool isGrey(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0x60 && qRed(c) < 0xA0;
}
bool isDark(QRgb c)
{
    return qGray(c) < 0x40;
}
bool isWhite(QRgb c)
{
    return qGray(c) > 0xE0;
}
bool isCream(QRgb c)
{
    return qRed(c) > 0xD0 && qGreen(c) > 0xC8 && qBlue(c) > 0xA0 && qBlue(c) < qRed(c);
}

// Every pixel of r satisfies pred.
template <typename Pred> bool all(const QImage& img, const QRect& r, Pred pred)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!pred(img.pixel(x, y))) return false;
    return true;
}

double meanGrey(const QImage& img)
{
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            sum += qGray(img.pixel(x, y));
    return sum / (img.width() * img.height());
}

} // namespace

TEST(BoardArtwork, hasTheWindowsDesignSizeWithACreamBorderAroundABlackBoard)
{
    const QImage img = builtInBoardPicture();
    ASSERT_EQ(img.size(), QSize(497, 260));
    for (const QPoint p : {QPoint(4, 130), QPoint(492, 130), QPoint(248, 4), QPoint(248, 255)})
        EXPECT_TRUE(isCream(img.pixel(p))) << p.x() << "," << p.y();
    EXPECT_TRUE(isDark(img.pixel(20, 20)));
    EXPECT_TRUE(isDark(img.pixel(480, 100)));
}

class BoardArtworkLight : public ::testing::TestWithParam<PanelLight> { };

TEST_P(BoardArtworkLight, everyControlSitsOnItsPlace)
{
    const QImage img = builtInBoardPicture(GetParam());
    // The sign covers a grey window only.
    EXPECT_TRUE(all(img, kSign, isGrey));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 6; ++col) {
            const int k = row * 6 + col;
            SCOPED_TRACE(k + 1);
            // The fare window lies on its cell's grey window...
            EXPECT_TRUE(all(img, QRect(kDigitX[col], kDigitY[row], 65, 34), isGrey));
            // ...the label on the black of the cell's upper part, no line crossing it...
            EXPECT_TRUE(all(img,
                QRect(kLabelX[k], kLabelY[k], 52, 22).intersected(QRect(0, 0, 497, kDigitY[row] - 3)),
                isDark));
            // ...and the cell is outlined in white just left of the fare window.
            bool line = false;
            for (int x = kDigitX[col] - 8; x <= kDigitX[col] - 3; ++x)
                line = line || isWhite(img.pixel(x, kDigitY[row] + 10));
            EXPECT_TRUE(line);
        }
    }
}

std::string lightName(const ::testing::TestParamInfo<PanelLight>& info)
{
    switch (info.param) {
    case PanelLight::On1:
        return "On1";
    case PanelLight::On2:
        return "On2";
    case PanelLight::Off:
        break;
    }
    return "Off";
}

INSTANTIATE_TEST_SUITE_P(AllLights, BoardArtworkLight,
    ::testing::Values(PanelLight::Off, PanelLight::On1, PanelLight::On2), lightName);

TEST(BoardArtwork, captionAndNoteAreWhiteTextOnTheBoard)
{
    const QImage img = builtInBoardPicture();
    auto whiteIn = [&](const QRect& r) { // bright pixels (text is drawn antialiased)
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) > 0x90 ? 1 : 0;
        return n;
    };
    EXPECT_GT(whiteIn(QRect(28, 82, 60, 24)), 40); // 整理券, underlined
    EXPECT_GT(whiteIn(QRect(300, 233, 172, 15)), 60); // child-fare note, right half
    EXPECT_EQ(whiteIn(QRect(28, 233, 150, 15)), 0); // ... it is right-aligned
}

TEST(BoardArtwork, backlitVariantsAreBrighterInOrder)
{
    const double off = meanGrey(builtInBoardPicture(PanelLight::Off));
    const double on1 = meanGrey(builtInBoardPicture(PanelLight::On1));
    const double on2 = meanGrey(builtInBoardPicture(PanelLight::On2));
    EXPECT_LT(off, on1);
    EXPECT_LT(on1, on2);
    EXPECT_EQ(builtInBoardPicture(PanelLight::On2).size(), QSize(497, 260));
}

TEST(BoardArtwork, windowIconIsTheBoardCentredInASquare)
{
    const QImage icon = panelIcon(64);
    ASSERT_EQ(icon.size(), QSize(64, 64));
    // The board is wider than high: transparent above and below it, opaque in the middle.
    EXPECT_EQ(qAlpha(icon.pixel(32, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(32, 63)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255);
    // Its middle is the dark board, its left edge the cream border.
    EXPECT_LT(qGray(icon.pixel(32, 32)), 80);
    EXPECT_GT(qGray(icon.pixel(0, 32)), 160);
}
