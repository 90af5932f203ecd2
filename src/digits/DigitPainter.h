#pragma once
// Stateless painting of the digit controls' two layers (unlit 8s, lit text) into a surface.
// Each call builds its font and releases it before returning; nothing is kept between calls.

#include "platform/Colour.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace digits {

// The panel variant's face: bold, in a character cell of panelCellHeight() px.
QFont panelFont(const QString& family);
qreal panelCellHeight();

struct PanelPaint {
    QString family; // face from digitStyle
    int digitCount = 0; // positions; <= 0 draws nothing
    QString litText; // already fitted to digitCount positions (fitPanel)
    QColor unlit; // unlitColour
    QColor lit; // litColour
    QColor back; // backColour
    bool operator==(const PanelPaint&) const = default;
};
struct Properties;
// What a panel digit with these properties paints: its face, positions, fitted text and colours.
PanelPaint panelPaintOf(const Properties& properties);

// Clears surface to back, then draws digitCount "8"s and the lit text in a 24 px cell and scales the
// box of the cells to (width - 1) x round(height * 1.15) from the top-left corner; what falls
// outside the surface is clipped. width/height are the surface's logical size.
void paintPanel(QImage& surface, const PanelPaint& paint);
// paintPanel in its two steps, for a control that keeps the unlit layer between values: the
// surface cleared with the unlit 8s drawn, then the lit text over it. The unlit layer depends
// only on what the key holds.
void paintPanelUnlit(QImage& surface, const PanelPaint& paint);
void paintPanelLit(QImage& surface, const PanelPaint& paint);
struct PanelLayerKey {
    QSize size;
    qreal devicePixelRatio = 1;
    QString family;
    int digitCount = 0;
    QRgb unlit = 0;
    QRgb back = 0;
    qreal scaleX = 0;
    qreal scaleY = 0;
    bool operator==(const PanelLayerKey&) const = default;
};
PanelLayerKey panelUnlitKey(const QImage& surface, const PanelPaint& paint);

struct PreviewPaint {
    QString family;
    QSize cell; // the size class's digit: width and height in px
    int digitCount = 0;
    QString litText; // fitPreview: not padded, ends at the right edge
    QColor unlit;
    QColor lit;
    QColor back;
};
// The preview's face, bold, sized to the class's cell height (before narrowing).
QFont previewFont(const PreviewPaint& paint);
// The horizontal scale that makes the face's digit as wide as digitWidth px.
qreal previewScaleX(const QFont& font, const QPaintDevice* device, int digitWidth);
// Clears surface to back, draws digitCount "8"s from x = 0 and the lit text so that it ends at the
// right edge, both from the top of the cell (y = -1, whose first row is leading).
void paintPreview(QImage& surface, const PreviewPaint& paint);

} // namespace digits
