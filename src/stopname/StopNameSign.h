#pragma once
// The stop-name sign of the display panel: each character of a name is rendered into a 14 x 14
// scratch image and every black pixel becomes a 2 x 2 dot on a 3-pixel grid of the strip; the strip
// is moved inside the 390-pixel frame to scroll names too long for it. Optionally "次は" (the
// prefix) is drawn first, in its own colour and font.
//
// Three separate images: the strip (the dots, width per name, 40 rows), the frame (390 x 40,
// backColour where the strip does not cover it; the strip lies at y = -1 in it, so the control's
// 39 rows show strip rows 1 to 39) and the scratch. The sign always renders at 96 dpi and is
// enlarged pixel by pixel (no smoothing) to fill its window on high-density screens.
//
// Colours are 0x00BBGGRR. No setter redraws the sign: new values take effect with the next
// setStopName (backColour and appearance erase the strip). setStopName returns at once; a long name
// scrolls from a timer that applies the 1 ms passes elapsed since its last tick. The timer runs at
// display rate at most and sleeps until the next pass that moves the strip (through pauses too).

#include "stopname/SignScroll.h"
#include "stopname/StopNameLayout.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QPainter;

class StopNameSign : public QWidget {
    Q_OBJECT
public:
    explicit StopNameSign(QWidget* parent = nullptr);
    ~StopNameSign() override;

    // --- properties (defaults in brackets) ---
    qint32 backColour() const { return m_backColour; } // [0x00808080]
    void setBackColour(qint32 colour); // erases the strip
    qint32 foreColour() const { return m_foreColour; } // [0x0000BEFF]
    void setForeColour(qint32 colour);
    qint16 scrollSpeed() const { return m_speed; } // [5]; read at every scroll pass
    void setScrollSpeed(qint16 speed);
    qint32 scrollStartWait() const { return m_scrollStartWait; } // [1500] ms; read at every pause
    void setScrollStartWait(qint32 ms);
    qint16 appearance() const { return m_appearance; } // [1] 0 flat, 1 three-dimensional
    void setAppearance(qint16 appearance); // erases the strip
    qint16 fontMode() const { return m_fontMode; } // [0] 0..4
    void setFontMode(qint16 mode);
    bool fontBold() const { return m_fontBold; } // [false]; applied to the scratch at once
    void setFontBold(bool bold);
    qint16 prefixMode() const { return m_prefixMode; } // [0] 0 none, 1 small "は", 2 same size
    void setPrefixMode(qint16 mode); // outside 0..2 stores 0
    qint32 prefixColour() const { return m_prefixColour; } // [0x0079B9FF]
    void setPrefixColour(qint32 colour);
    qint16 prefixFontMode() const { return m_prefixFontMode; } // [0] 0..3
    void setPrefixFontMode(qint16 mode);
    bool prefixBold() const { return m_prefixBold; } // [false]
    void setPrefixBold(bool bold);

    // --- methods ---
    // Shows name: erases the strip, lays the name out by its CP932 byte length (by its cell count
    // where half-width characters would otherwise push a cell off the sign), draws the prefix and
    // the cells, and starts a scroll for a long name (replacing any running one). A short or
    // empty name ends any scroll with the strip at left edge 0. Returns at once.
    void setStopName(const QString& name);
    // Repaints the strip.
    void refresh();
    // Draws one cell (one full-width character, or two bytes' worth) with its top-left at (x, y)
    // of the strip, in foreColour.
    void drawCell(qint32 x, qint32 y, const QString& cell);
    // Draws "次は" at the left end of the strip in prefixColour.
    void drawPrefix();

    // --- inspection (tests, screenshots) ---
    const QImage& stripImage() const { return m_strip; }
    qint32 stripLeft() const { return m_stripLeft; }
    qint32 stripWidth() const { return m_strip.width(); }
    // The frame as it stands: backColour with the strip drawn at (stripLeft, -1); 390 x 40.
    QImage frameImage() const;
    const QImage& scratchImage() const { return m_scratch; }
    // The scratch's current font (face as named by the program, pixel size, bold).
    const QFont& scratchFont() const { return m_scratchFont; }
    bool isScrolling() const { return m_scroll.running(); }
    const SignScroll& scroll() const { return m_scroll; }
    // The time source of the scroll in milliseconds (monotonic); a test sets its own clock and
    // calls scrollTick() itself.
    void setScrollClock(std::function<qint64()> nowMs);
    // Applies the passes due since the last tick, then arms the timer for the next pass that moves
    // the strip (what the timer calls).
    void scrollTick();

    // --- size ---
    // The sign at scale times its design size (390 x 39 px at 1), as the board is enlarged: the
    // control takes the rounded size and paints every dot at that size (see paintSign).
    void setScale(qreal scale);
    qreal scale() const { return m_scale; }
    // Paints the sign as it stands into target, the control's rectangle at scale: backColour, then
    // every dot of the strip as a square of round(2 * scale) pixels with its corner at the strip
    // position times scale, rounded. The dots stay evenly spaced (within a pixel) at any scale
    // and are exact squares on the 3-pixel grid times scale at whole scales; nothing is
    // resampled, so a large sign is as sharp as a small one.
    void paintSign(QPainter& painter, const QRectF& target, qreal scale) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void eraseStrip();
    void setStripWidth(qint32 width);
    void setStripLeft(qint32 left);
    void renderScratch(const QString& text, qint32 top);
    void transferScratch(qint32 x, qint32 y, qint32 colour);
    void catchUpScroll();
    void scheduleScrollTick();
    void startScroll();
    void stopScroll();

    qint32 m_backColour;
    qint32 m_foreColour;
    qint16 m_speed;
    qint32 m_scrollStartWait;
    qint16 m_appearance;
    qint16 m_fontMode;
    bool m_fontBold;
    qint16 m_prefixMode;
    qint32 m_prefixColour;
    qint16 m_prefixFontMode;
    bool m_prefixBold;

    // One dot of the strip: its top-left corner in strip pixels and its colour. Kept in the
    // order drawn, so a later dot covers an earlier one as it does in the strip image.
    struct Dot {
        qint32 x;
        qint32 y;
        QRgb rgb;
    };

    QImage m_strip;
    std::vector<Dot> m_dots;
    qint32 m_stripLeft = 0;
    qreal m_scale = 1.0;
    QImage m_scratch;
    QFont m_scratchFont;

    SignScroll m_scroll;
    QTimer m_scrollTimer;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_now;
    qint64 m_lastTickMs = 0;
    qint64 m_plannedMs = 0; // how long the timer was armed for
};
