#pragma once
// The board drawn by the program itself: its background picture on the window's grey, and the
// whole board as it shows (picture, ticket-number labels, fare windows, stop-name sign) into any
// painter at any size, for the recording's frames. Everything is drawn at the target size, so it
// is as sharp as the board on the screen: the built-in artwork drawn again at the size, the
// labels' letters and the sign's dots at it, each fare window painted at its size.
//
// The renderer reads the board's controls (each with its design rectangle, in stacking order)
// and owns the picture and what it keeps between frames: the picture at the board's size, the
// picture with the labels, and each fare window's picture with its unlit layer.

#include "digits/DigitPainter.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class FareDigit;
class QLabel;
class QPainter;
class QWidget;

class BoardRenderer {
public:
    // Each control of the board with its design rectangle (px at scale 1), in stacking order.
    using Controls = std::vector<std::pair<QWidget*, QRect>>;

    // controls is read at every drawing and must outlive the renderer.
    explicit BoardRenderer(const Controls& controls);

    // The background picture, drawn from the board's top-left corner over the grey; builtInLight
    // is the built-in artwork's light (a PanelLight) when the picture is that artwork, which is
    // then drawn again at the board's size rather than enlarged.
    void setPicture(const QImage& picture, std::optional<int> builtInLight);
    const QImage& picture() const { return m_picture; }

    // The grey and the picture over board (its scale from its width); with cutCorners cut to the
    // board's rounded outline.
    void paintBackground(QPainter& p, const QRect& board, bool cutCorners) const;

    // The board as it shows now fitted to target with its aspect kept, centred, cut to its rounded
    // corners; what lies outside the board is left as it is. labelScale is the scale the labels'
    // fonts are at now, dpi the target's logical density.
    void render(QPainter& painter, const QRect& target, qreal labelScale, int dpi) const;

private:
    // The picture at the board's size: the built-in artwork drawn at it, any other picture scaled.
    const QImage& scaledPicture(const QSize& size) const;
    // The picture with the labels at the board's size, and a fare window's picture at its size
    // (the window's own where it is of that size).
    const QImage& staticLayer(const QSize& size, qreal labelScale, int dpi) const;
    const QImage& digitPicture(const FareDigit& digit, const QSize& size) const;
    static QColor labelColour(const QLabel& label);

    const Controls& m_controls;
    QImage m_picture;
    std::optional<int> m_builtInLight;
    mutable QImage m_scaledPicture;
    mutable qint64 m_scaledFrom = 0;
    struct DigitFrame {
        digits::PanelPaint paint;
        QImage image;
        QImage unlit;
        digits::PanelLayerKey unlitKey;
    };
    mutable std::map<const FareDigit*, DigitFrame> m_digitFrames;
    mutable QImage m_static;
    mutable QString m_staticKey;
};
