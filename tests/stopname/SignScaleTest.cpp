// The sign drawn larger: at whole scales every sign pixel is a square of screen pixels, at any
// scale every dot is the same square on an evenly spaced grid, and the control paints at its size.
#include "stopname/StopNameLayout.h"
#include "stopname/StopNameSign.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

constexpr qint32 kBack = 0x00202020;
const QRgb kBackRgb = qRgb(0x20, 0x20, 0x20);

QImage painted(const StopNameSign& sign, qreal scale)
{
    const QSize size(qRound(stopname::kFrameWidth * scale), qRound(stopname::kControlHeight * scale));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta); // anything left unpainted shows
    QPainter p(&image);
    sign.paintSign(p, QRectF(QPointF(0, 0), QSizeF(size)), scale);
    return image;
}

// A sign showing each kind of name: a short one with the prefix, a long one scrolled part way.
struct SignCase {
    const char* what;
    QString name;
    qint16 prefixMode;
    int scrollMs; // how long the scroll has run
};

const SignCase kCases[] = {
    {"short name with the prefix", QStringLiteral("市役所前"), 2, 0},
    {"ten characters", QStringLiteral("中央図書館前広場東口"), 0, 0},
    {"long name scrolled", QStringLiteral("中央図書館前広場東口南"), 1, 700},
};

void show(StopNameSign& sign, const SignCase& c, qint64& now)
{
    sign.setScrollClock([&now] { return now; });
    sign.setBackColour(kBack);
    sign.setScrollSpeed(200);
    sign.setPrefixMode(c.prefixMode);
    sign.setStopName(c.name);
    now += c.scrollMs;
    sign.scrollTick();
}

TEST(SignScale, AtWholeScalesEverySignPixelIsASquare)
{
    for (const SignCase& c : kCases) {
        qint64 now = 0;
        StopNameSign sign;
        show(sign, c, now);
        const QImage frame = sign.frameImage();
        for (const int k : {1, 2, 3, 4, 8}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(k));
            const QImage shot = painted(sign, k);
            int wrong = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    wrong += shot.pixel(x, y) != frame.pixel(x / k, y / k);
            EXPECT_EQ(wrong, 0);
        }
    }
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, area = 0;
    QRgb colour = 0;
};

// The lit areas of the picture, four-connected, by their bounding boxes.
std::vector<Box> litAreas(const QImage& image)
{
    std::vector<int> label(size_t(image.width()) * size_t(image.height()), -1);
    std::vector<Box> boxes;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (c == kBackRgb || label[size_t(y) * image.width() + x] >= 0) continue;
            Box b;
            b.colour = c;
            std::vector<QPoint> todo {QPoint(x, y)};
            label[size_t(y) * image.width() + x] = int(boxes.size());
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                b.left = std::min(b.left, p.x());
                b.right = std::max(b.right, p.x());
                b.top = std::min(b.top, p.y());
                b.bottom = std::max(b.bottom, p.y());
                ++b.area;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (!image.rect().contains(q) || image.pixel(q) != c) continue;
                    int& l = label[size_t(q.y()) * image.width() + q.x()];
                    if (l >= 0) continue;
                    l = int(boxes.size());
                    todo.push_back(q);
                }
            }
            boxes.push_back(b);
        }
    return boxes;
}

TEST(SignScale, AtAnyScaleEveryDotIsTheSameSquareOnAnEvenGrid)
{
    for (const SignCase& c : kCases) {
        qint64 now = 0;
        StopNameSign sign;
        show(sign, c, now);
        const QImage frame = sign.frameImage();
        for (const qreal s : {1.5, 2.5, 3.3, 3.8632, 7.7264}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(s));
            const QImage shot = painted(sign, s);
            const int side = qRound(2 * s);
            std::map<std::pair<int, int>, Box> byCorner;
            for (const Box& b : litAreas(shot)) {
                ASSERT_NE(b.colour, qRgb(255, 0, 255)) << "unpainted pixels at " << b.left << "," << b.top;
                byCorner[{b.left, b.top}] = b;
            }
            // Every whole dot of the sign is a square of the same size, its corner at its place on
            // the sign times the scale, rounded: the grid is as even as whole pixels allow.
            int dots = 0;
            for (int y = 1; y < 37; ++y)
                for (int x = 1; x < stopname::kFrameWidth - 2; ++x) {
                    const QRgb f = frame.pixel(x, y);
                    if (f == kBackRgb || frame.pixel(x - 1, y) == f || frame.pixel(x, y - 1) == f) continue;
                    if (frame.pixel(x + 1, y + 1) != f || frame.pixel(x + 2, y) == f) continue; // cut off
                    ++dots;
                    const auto at = byCorner.find({qRound(x * s), qRound(y * s)});
                    ASSERT_NE(at, byCorner.end()) << "dot at " << x << "," << y;
                    const Box& b = at->second;
                    EXPECT_EQ(b.right - b.left + 1, side) << "dot at " << x << "," << y;
                    EXPECT_EQ(b.bottom - b.top + 1, side) << "dot at " << x << "," << y;
                    EXPECT_EQ(b.area, side * side) << "dot at " << x << "," << y;
                }
            EXPECT_GT(dots, 50);
            // Every dot of the sign is where its pixels are, times the scale.
            int misplaced = 0;
            for (int y = 0; y < 39; ++y)
                for (int x = 0; x < stopname::kFrameWidth; ++x) {
                    const QRgb f = frame.pixel(x, y);
                    const int px = std::min(int((x + 0.5) * s), shot.width() - 1);
                    const int py = std::min(int((y + 0.5) * s), shot.height() - 1);
                    misplaced += f != kBackRgb && shot.pixel(px, py) != f;
                }
            EXPECT_EQ(misplaced, 0);
        }
    }
}

TEST(SignScale, TheControlTakesTheScaledSizeAndPaintsAtIt)
{
    qint64 now = 0;
    StopNameSign sign;
    show(sign, kCases[0], now);
    for (const qreal s : {2.5, 4.0, 1.0}) {
        SCOPED_TRACE(s);
        sign.setScale(s);
        EXPECT_EQ(sign.scale(), s);
        EXPECT_EQ(sign.size(), QSize(qRound(390 * s), qRound(39 * s)));
        const QPixmap grabbed = sign.grab();
        if (grabbed.devicePixelRatio() != 1.0) continue; // the density runs check the pixels
        EXPECT_EQ(grabbed.toImage().convertToFormat(QImage::Format_RGB32), painted(sign, s));
    }
}

} // namespace
