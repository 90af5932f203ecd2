#include "stopname/StopNameSign.h"

#include "platform/AccessibleValue.h"
#include "platform/Colour.h"

#include "platform/ByteStrings.h"
#include "platform/Fonts.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kDefBackColor = 0x00808080;
constexpr qint32 kDefForeColor = 0x0000BEFF;
constexpr qint16 kDefSpeed = 5;
constexpr qint32 kDefScrollStartWait = 1500;
constexpr qint16 kDefAppearance = 1;
constexpr qint16 kDefFontMode = 0;
constexpr bool kDefFontBold = false;
constexpr qint16 kDefaultPrefixMode = 0;
constexpr qint32 kDefaultPrefixColour = 0x0079B9FF;
constexpr qint16 kDefaultPrefixFontMode = 0;
constexpr bool kDefaultPrefixBold = false;

constexpr int kScratchSize = 14;
constexpr int kDotGrid = 3;
// Pixel heights at 96 dpi: 9.75 pt and 10 pt are 13 px, 8 pt is 11 px.
constexpr int kPx10pt = 13;
constexpr int kPx8pt = 11;
// The shortest and longest wait between two ticks (display rate; a second), and the most
// scrolling time a tick makes up beyond its planned wait after a stall.
constexpr qint64 kTickMs = 16;
constexpr qint64 kMaxSleepMs = 1000;
constexpr qint64 kMaxCatchUpMs = 100;
// -30561 is 0x889F, the first kanji; -32177..-32102 are 0x824F..0x829A, full-width digits/letters.
constexpr qint32 kFirstKanji = -30561;
constexpr qint32 kFirstAlnum = -32177;
constexpr qint32 kLastAlnum = -32102;

} // namespace

StopNameSign::StopNameSign(QWidget* parent)
    : QWidget(parent)
    , m_backColour(kDefBackColor)
    , m_foreColour(kDefForeColor)
    , m_speed(kDefSpeed)
    , m_scrollStartWait(kDefScrollStartWait)
    , m_appearance(kDefAppearance)
    , m_fontMode(kDefFontMode)
    , m_fontBold(kDefFontBold)
    , m_prefixMode(kDefaultPrefixMode)
    , m_prefixColour(kDefaultPrefixColour)
    , m_prefixFontMode(kDefaultPrefixFontMode)
    , m_prefixBold(kDefaultPrefixBold)
    , m_strip(stopname::kFrameWidth, stopname::kStripHeight, QImage::Format_RGB32)
    , m_scratch(kScratchSize, kScratchSize, QImage::Format_RGB32)
{
    // The faces are looked up by the names the program uses; make sure they resolve even when the
    // sign is used outside the application (options preview, tests).
    registerFontSubstitutes();

    setFixedSize(stopname::kFrameWidth, stopname::kControlHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("停留所名"));
    setAccessibleDescription(QStringLiteral("停留所名の表示"));
    accessiblevalue::set(this, QString());

    m_strip.fill(rgbFromBgr(m_backColour));
    m_scratch.fill(Qt::white);
    m_scratchFont = QFont(fonts::msGothic());
    m_scratchFont.setPixelSize(kPx10pt);
    m_scratchFont.setBold(false);
    // Only exactly black pixels become dots: smoothing would thin the characters.
    m_scratchFont.setStyleStrategy(QFont::NoAntialias);
    // Qt turns hinting off on high-density screens; the scratch is always 96 dpi, so ask for it
    // outright and the dots come out the same on every screen.
    m_scratchFont.setHintingPreference(QFont::PreferFullHinting);

    m_elapsed.start();
    m_now = [this] { return m_elapsed.elapsed(); };
    m_scrollTimer.setSingleShot(true);
    connect(&m_scrollTimer, &QTimer::timeout, this, &StopNameSign::scrollTick);
}

StopNameSign::~StopNameSign() = default;

// --- properties ---------------------------------------------------------------------------------

void StopNameSign::setBackColour(qint32 colour)
{
    m_backColour = colour;
    eraseStrip();
    update();
}

void StopNameSign::setForeColour(qint32 colour)
{
    m_foreColour = colour;
}

void StopNameSign::setScrollSpeed(qint16 speed)
{
    // A running scroll makes the passes due so far at the old speed and goes on at the new one.
    catchUpScroll();
    m_speed = speed;
    scheduleScrollTick();
}

void StopNameSign::setScrollStartWait(qint32 ms)
{
    catchUpScroll();
    m_scrollStartWait = ms;
    scheduleScrollTick();
}

void StopNameSign::setAppearance(qint16 appearance)
{
    m_appearance = appearance;
    // Restyling the frame sets the strip's background again, which erases it.
    eraseStrip();
    update();
}

void StopNameSign::setFontMode(qint16 mode)
{
    m_fontMode = mode;
}

void StopNameSign::setFontBold(bool bold)
{
    m_fontBold = bold;
    m_scratchFont.setBold(bold);
}

void StopNameSign::setPrefixMode(qint16 mode)
{
    m_prefixMode = (mode < 0 || mode > 2) ? qint16(0) : mode;
}

void StopNameSign::setPrefixColour(qint32 colour)
{
    m_prefixColour = colour;
}

void StopNameSign::setPrefixFontMode(qint16 mode)
{
    m_prefixFontMode = mode;
}

void StopNameSign::setPrefixBold(bool bold)
{
    m_prefixBold = bold;
}

// --- drawing ------------------------------------------------------------------------------------

void StopNameSign::setStopName(const QString& name)
{
    // Window messages need not be let through here: everything the sign does is immediate, and a
    // nested event loop would only let clicks re-enter half-way through a drawing.
    stopScroll(); // a new name always replaces a running scroll
    accessiblevalue::set(this, name);
    eraseStrip();
    if (name.isEmpty()) {
        setStripLeft(0);
        update();
        return;
    }

    const QStringList cells = stopname::cells(name);
    const StopNameLayout l = stopname::layout(cp932ByteLength(name), m_prefixMode != 0, qint32(cells.size()));
    setStripWidth(l.stripWidth);
    setStripLeft(l.stripLeft);
    if (m_prefixMode != 0) drawPrefix();
    for (qsizetype i = 0; i < cells.size(); ++i)
        drawCell(l.cellX(qint32(i)), 0, cells.at(i));
    update();

    if (l.scrolls) startScroll();
}

void StopNameSign::refresh()
{
    update();
}

void StopNameSign::drawCell(qint32 x, qint32 y, const QString& cell)
{
    m_scratch.fill(Qt::white);
    if (cell.isEmpty()) return;

    // Four characters are drawn as others: vertical bars as horizontal ones, up and down arrows
    // as left and right.
    QString text = cell;
    text.replace(QChar(0x4E28), QChar(0x30FC)); // 丨 -> ー
    text.replace(QChar(0xFF5C), QChar(0xFF0D)); // ｜ -> －
    text.replace(QChar(0x2193), QChar(0x2192)); // ↓ -> →
    text.replace(QChar(0x2191), QChar(0x2190)); // ↑ -> ←

    const qint32 k = stopname::firstCode(text);
    bool mincho = false;
    switch (m_fontMode) {
    case 1:
        mincho = true;
        break;
    case 2:
        mincho = k < kFirstKanji;
        break;
    case 3:
        mincho = k >= kFirstKanji;
        break;
    case 4:
        mincho = !(k >= kFirstAlnum && k <= kLastAlnum);
        break;
    default:
        break;
    }
    m_scratchFont.setFamily(mincho ? fonts::msMincho() : fonts::msGothic());
    m_scratchFont.setBold(m_fontBold);
    renderScratch(text, 1);
    transferScratch(x, y, m_foreColour);
}

void StopNameSign::drawPrefix()
{
    m_scratchFont.setPixelSize(kPx10pt);
    m_scratchFont.setBold(m_prefixBold);
    // A mode outside 0..3 leaves the face the scratch last had.
    if (m_prefixFontMode == 0 || m_prefixFontMode == 1)
        m_scratchFont.setFamily(fonts::msGothic());
    else if (m_prefixFontMode == 2 || m_prefixFontMode == 3)
        m_scratchFont.setFamily(fonts::msMincho());
    renderScratch(QStringLiteral("次"), 1);
    transferScratch(0, 0, m_prefixColour);

    // prefixMode 1 draws a smaller "は", placed low.
    const bool small = m_prefixMode == 1;
    m_scratchFont.setPixelSize(small ? kPx8pt : kPx10pt);
    if (m_prefixFontMode == 1 || m_prefixFontMode == 2)
        m_scratchFont.setFamily(fonts::msMincho());
    else if (m_prefixFontMode == 0 || m_prefixFontMode == 3)
        m_scratchFont.setFamily(fonts::msGothic());
    renderScratch(QStringLiteral("は"), small ? 4 : 1);
    transferScratch(stopname::kCellPitchLong, 0, m_prefixColour);

    // Later cells render at 10 pt, not bold, whatever the prefix used.
    m_scratchFont.setPixelSize(kPx10pt);
    m_scratchFont.setBold(false);
}

void StopNameSign::renderScratch(const QString& text, qint32 top)
{
    m_scratch.fill(Qt::white);
    QPainter p(&m_scratch);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(m_scratchFont);
    p.setPen(Qt::black);
    // top is the top of the character box, as a text cursor places it.
    p.drawText(QPointF(0, top + p.fontMetrics().ascent()), text);
}

void StopNameSign::transferScratch(qint32 x, qint32 y, qint32 colour)
{
    const QRgb dot = rgbFromBgr(colour);
    const int w = m_strip.width();
    const int h = m_strip.height();
    for (int j = 0; j < kScratchSize; ++j) {
        const auto* src = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(j));
        for (int i = 0; i < kScratchSize; ++i) {
            if ((src[i] & 0x00FFFFFF) != 0) continue;
            const int px = x + kDotGrid * i;
            const int py = y + kDotGrid * j;
            m_dots.push_back({px, py, dot});
            for (int yy = std::max(py, 0); yy <= std::min(py + 1, h - 1); ++yy) {
                auto* row = reinterpret_cast<QRgb*>(m_strip.scanLine(yy));
                for (int xx = std::max(px, 0); xx <= std::min(px + 1, w - 1); ++xx)
                    row[xx] = dot;
            }
        }
    }
}

void StopNameSign::eraseStrip()
{
    m_strip.fill(rgbFromBgr(m_backColour));
    m_dots.clear();
}

void StopNameSign::setStripWidth(qint32 width)
{
    if (width == m_strip.width()) return;
    m_strip = QImage(std::max<qint32>(width, 1), stopname::kStripHeight, QImage::Format_RGB32);
    m_strip.fill(rgbFromBgr(m_backColour));
    m_dots.clear();
}

void StopNameSign::setStripLeft(qint32 left)
{
    if (left == m_stripLeft) return;
    m_stripLeft = left;
    update();
}

QImage StopNameSign::frameImage() const
{
    QImage frame(stopname::kFrameWidth, stopname::kStripHeight, QImage::Format_RGB32);
    frame.fill(rgbFromBgr(m_backColour));
    QPainter p(&frame);
    p.drawImage(QPoint(m_stripLeft, -1), m_strip);
    return frame;
}

QSize StopNameSign::sizeHint() const
{
    return {stopname::kFrameWidth, stopname::kControlHeight};
}

void StopNameSign::setScale(qreal scale)
{
    m_scale = scale > 0 ? scale : 1.0;
    setFixedSize(qRound(stopname::kFrameWidth * m_scale), qRound(stopname::kControlHeight * m_scale));
    update();
}

void StopNameSign::paintSign(QPainter& painter, const QRectF& target, qreal scale) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(target, QColor(rgbFromBgr(m_backColour)));
    const auto at = [scale](qint32 v) { return qRound(v * scale); };
    const QPoint origin = target.topLeft().toPoint();
    // The strip lies at (stripLeft, -1) in the frame and is cut off at its own ends.
    const QRect strip(
        origin.x() + at(m_stripLeft), origin.y() + at(-1), at(m_strip.width()), at(stopname::kStripHeight));
    painter.setClipRect(strip.intersected(target.toAlignedRect()));
    const int side = std::max(1, qRound(2 * scale));
    for (const Dot& d : m_dots) {
        const qint32 x = m_stripLeft + d.x;
        if (x < -2 || x > stopname::kFrameWidth) continue;
        painter.fillRect(QRect(origin.x() + at(x), origin.y() + at(d.y - 1), side, side), QColor(d.rgb));
    }
    painter.restore();
}

void StopNameSign::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Painted in the screen's own pixels: the dots are squares of whole pixels at any density.
    const qreal dpr = devicePixelRatioF();
    p.scale(1 / dpr, 1 / dpr);
    paintSign(p, QRectF(QPointF(0, 0), QSizeF(size()) * dpr), m_scale * dpr);
}

// --- scrolling ----------------------------------------------------------------------------------

void StopNameSign::setScrollClock(std::function<qint64()> nowMs)
{
    m_now = std::move(nowMs);
    m_lastTickMs = m_now();
}

void StopNameSign::startScroll()
{
    refresh();
    if (m_speed == 0) setScrollSpeed(1); // recorded, so the host saves it
    m_scroll.start(stopname::kFrameWidth, m_strip.width());
    // The first pass is made at once: the strip enters from the right edge even where the name
    // was drawn at left edge 0.
    m_lastTickMs = m_now();
    m_scroll.pass(m_speed, m_scrollStartWait);
    setStripLeft(m_scroll.left());
    scheduleScrollTick();
}

void StopNameSign::stopScroll()
{
    m_scrollTimer.stop();
    if (m_scroll.running()) {
        m_scroll.stop();
        setStripLeft(0);
    }
}

void StopNameSign::scrollTick()
{
    catchUpScroll();
    scheduleScrollTick();
}

void StopNameSign::catchUpScroll()
{
    if (!m_scroll.running()) return;
    const qint64 now = m_now();
    const qint64 elapsed = now - m_lastTickMs;
    m_lastTickMs = now;
    // After a stall (the thread blocked) the sign goes on where it stood instead of jumping over
    // the time it lost. scrollSpeed and scrollStartWait are read at the moment of use.
    m_scroll.advance(std::min(elapsed, m_plannedMs + kMaxCatchUpMs), m_speed, m_scrollStartWait);
    setStripLeft(m_scroll.left());
}

void StopNameSign::scheduleScrollTick()
{
    if (!m_scroll.running()) return;
    // No tick while nothing would move: at slow speeds and in the pause the timer sleeps on.
    m_plannedMs = std::max(kTickMs, m_scroll.msUntilMove(m_speed, m_scrollStartWait, kMaxSleepMs));
    m_scrollTimer.start(int(m_plannedMs));
}
