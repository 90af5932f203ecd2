// The renderer on its own, without the board's window: the grey, the picture from the top-left
// corner, the rounded outline cut, and the picture drawn again when it changes.
#include "board/BoardRenderer.h"
#include "board/BoardGeometry.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage drawn(const BoardRenderer& renderer, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    renderer.render(p, image.rect(), 1.0, 96);
    return image;
}

} // namespace

TEST(BoardRenderer, DrawsThePictureOnTheGreyCutToTheOutline)
{
    const BoardRenderer::Controls none;
    BoardRenderer renderer(none);
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    renderer.setPicture(picture, std::nullopt);

    const QSize design = boardgeometry::designSize();
    struct Case {
        QSize target;
        QPoint at;
        QRgb expected;
    } const cases[] = {
        {design, {10, 10}, qRgb(255, 0, 0)}, // the picture, unscaled
        {design, {100, 100}, qRgb(0xD4, 0xD0, 0xC8)}, // the grey beyond it
        {design, {0, 0}, qRgb(0, 0, 0)}, // the rounded corner is left as it was
        {design * 2, {30, 30}, qRgb(255, 0, 0)}, // at 2x the picture is enlarged with the board
        {design * 2, {45, 45}, qRgb(0xD4, 0xD0, 0xC8)},
    };
    for (const Case& c : cases) {
        const QImage image = drawn(renderer, c.target);
        EXPECT_EQ(image.pixel(c.at), c.expected) << c.target.width() << " at " << c.at.x() << "," << c.at.y();
    }

    // A new picture is drawn at once, not the one kept from before.
    picture.fill(Qt::blue);
    renderer.setPicture(picture, std::nullopt);
    EXPECT_EQ(drawn(renderer, design * 2).pixel(30, 30), qRgb(0, 0, 255));
}
