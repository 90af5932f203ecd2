/*
 * Points a scaled painter at the rectangle recording::boardPlacement gives and lets the live
 * widget render itself and its children through it into an off-screen image.
 */
#include "recording/BoardPicture.h"

#include "recording/RecordingFormat.h"
#include "recording/RecordingMark.h"

#include <QPainter>
#include <QWidget>
#include <cmath>

namespace boardpicture {

QImage render(QWidget& board, QSize picture, RecordingMark* mark)
{
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRectF at = recording::boardPlacement(picture, board.size());
    if (at.isEmpty()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Whole pixels at the top left, so the board's own size is drawn pixel for pixel.
    painter.translate(std::floor(at.x()), std::floor(at.y()));
    const double scale = at.width() / board.width();
    painter.scale(scale, scale);
    // The mask is in board coordinates, so it is set after the scale. An empty mask means the
    // window has none, and as a clip it would hide everything.
    if (!board.mask().isEmpty()) painter.setClipRegion(board.mask());
    if (mark) mark->setDrawn(false);
    board.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (mark) mark->setDrawn(true);
    return image;
}

} // namespace boardpicture
