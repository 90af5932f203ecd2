#include "board/BoardArtwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

namespace {

constexpr int kWidth = 497;
constexpr int kHeight = 260;

// Column edges of the fare cells and their row edges, in px. The fare windows stand at
// x = 32, 106, 180, 255, 329, 403 (65 px wide) on rows y = 133 and 191 (34 px high), their
// labels 21 px above; the edges fall between them.
constexpr int kColumnEdge[7] = {27, 102, 176, 250, 324, 398, 472};
constexpr int kRowEdge[3] = {108, 169, 230};
constexpr int kDigitX[6] = {32, 106, 180, 255, 329, 403};
constexpr int kDigitY[2] = {133, 191};
constexpr int kDigitW = 65;
constexpr int kDigitH = 34;
// The stop-name sign stands at (53, 32), 390 x 39 px.
constexpr QRect kSignRect(53, 32, 390, 39);

struct Palette {
    QColor cream;
    QColor creamEdge;
    QColor board;
    QColor boardGlow; // the board's centre, lit from behind
    QColor ink; // lines and texts
    QColor window;
    QColor windowEdge;
};

Palette paletteFor(PanelLight light)
{
    Palette pal;
    switch (light) {
    case PanelLight::On1:
        pal.cream = QColor(0xF6, 0xEE, 0xD2);
        pal.creamEdge = QColor(0xB8, 0xAC, 0x86);
        pal.board = QColor(0x16, 0x1E, 0x2A);
        pal.boardGlow = QColor(0x22, 0x2E, 0x3E);
        pal.ink = QColor(0xFF, 0xFF, 0xFF);
        pal.window = QColor(0x86, 0x86, 0x86);
        pal.windowEdge = QColor(0x3A, 0x40, 0x48);
        break;
    case PanelLight::On2:
        pal.cream = QColor(0xFF, 0xF8, 0xE0);
        pal.creamEdge = QColor(0xC8, 0xBC, 0x96);
        pal.board = QColor(0x26, 0x34, 0x48);
        pal.boardGlow = QColor(0x30, 0x42, 0x5A);
        pal.ink = QColor(0xFF, 0xFF, 0xFF);
        pal.window = QColor(0x8E, 0x8E, 0x8E);
        pal.windowEdge = QColor(0x4A, 0x54, 0x60);
        break;
    case PanelLight::Off:
        pal.cream = QColor(0xE8, 0xDE, 0xBE);
        pal.creamEdge = QColor(0xA8, 0x9C, 0x78);
        pal.board = QColor(0x00, 0x00, 0x00);
        pal.boardGlow = pal.board;
        pal.ink = QColor(0xF0, 0xF0, 0xF0);
        pal.window = QColor(0x78, 0x78, 0x78);
        pal.windowEdge = QColor(0x30, 0x30, 0x30);
        break;
    }
    return pal;
}

QFont artFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    font.setPixelSize(pixelSize);
    return font;
}

// A grey window set into the board: a dark bezel line around a grey face.
void drawWindow(QPainter& p, const QRect& r, const Palette& pal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(pal.windowEdge);
    p.drawRect(r);
    p.setBrush(pal.window);
    p.drawRect(r.adjusted(1, 1, -1, -1));
}

} // namespace

QImage builtInBoardPicture(PanelLight light, qreal scale)
{
    const Palette pal = paletteFor(light);
    const qreal s = scale > 0 ? scale : 1.0;
    QImage image(qMax(1, qRound(kWidth * s)), qMax(1, qRound(kHeight * s)), QImage::Format_RGB32);
    image.fill(pal.cream);

    QPainter p(&image);
    p.scale(qreal(image.width()) / kWidth, qreal(image.height()) / kHeight);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Cream frame: a darker rim along the window's rounded outline, then the board.
    p.setPen(QPen(pal.creamEdge, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 6, 6);
    p.setPen(QPen(pal.creamEdge, 1));
    QRadialGradient glow(QPointF(kWidth / 2.0, kHeight / 2.0), kWidth / 2.0);
    glow.setColorAt(0, pal.boardGlow);
    glow.setColorAt(1, pal.board);
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(8.5, 8.5, kWidth - 17, kHeight - 17), 8, 8);

    p.setRenderHint(QPainter::Antialiasing, false);

    // The sign's window.
    drawWindow(p, kSignRect.adjusted(-5, -5, 5, 5), pal);

    // Caption 整理券, underlined.
    p.setPen(pal.ink);
    p.setFont(artFont(16));
    const QRect caption(kColumnEdge[0] + 4, 84, 80, 19);
    QRect used;
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("整理券"), &used);
    p.fillRect(QRect(used.left(), used.bottom() + 2, used.width(), 2), pal.ink);

    // Grid of twelve cells outlined in white.
    p.setPen(pal.ink);
    p.setBrush(Qt::NoBrush);
    for (const int y : kRowEdge)
        p.drawLine(kColumnEdge[0], y, kColumnEdge[6], y);
    for (const int x : kColumnEdge)
        p.drawLine(x, kRowEdge[0], x, kRowEdge[2]);

    // A grey window in the lower part of every cell, behind the fare digits.
    for (const int y : kDigitY) {
        for (const int x : kDigitX)
            drawWindow(p, QRect(x - 2, y - 2, kDigitW + 4, kDigitH + 4), pal);
    }

    // The child-fare note at the bottom right.
    p.setPen(pal.ink);
    p.setFont(artFont(11));
    p.drawText(QRect(kColumnEdge[0], kRowEdge[2] + 3, kColumnEdge[6] - kColumnEdge[0], 15),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("小児半額・10円未満の端数は10円に切り上げ"));
    p.end();
    return image;
}

QImage panelIcon(int size, const QImage& board)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const QImage fitted = board.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter p(&icon);
    p.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    return icon;
}

QImage panelIcon(int size)
{
    return panelIcon(size, builtInBoardPicture());
}
