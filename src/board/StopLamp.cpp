/*
 * Draws a lamp with two states and turns a left press on it into clicked(). setLit stores the
 * state, renews the accessible text and schedules the repaint in which paintEvent reads that
 * state. A press does not light the lamp; that is left to whoever calls setLit.
 */
#include "board/StopLamp.h"

#include "platform/AccessibleValue.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

QString stateText(bool lit)
{
    return lit ? QStringLiteral("点灯") : QStringLiteral("消灯");
}

} // namespace

StopLamp::StopLamp(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stopLamp"));
    setAccessibleName(QStringLiteral("降車ボタンのランプ"));
    setAccessibleDescription(
        QStringLiteral("降車ボタンが押されると「とまります」と赤く光る。クリックでも押せる"));
    // setLit(false) returns early on a new lamp, so the unlit text has to be set here.
    accessiblevalue::set(this, stateText(false));
    setCursor(Qt::PointingHandCursor);
}

void StopLamp::setLit(bool lit)
{
    if (lit == m_lit) return;
    m_lit = lit;
    accessiblevalue::set(this, stateText(lit));
    update();
}

QColor StopLamp::stripColour()
{
    return {0x26, 0x26, 0x26};
}

QColor StopLamp::litColour()
{
    return {0xF0, 0x1E, 0x1E};
}

QColor StopLamp::unlitColour()
{
    return {0x4A, 0x14, 0x14};
}

void StopLamp::paintLamp(QPainter& painter, const QRectF& rect, bool lit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal radius = rect.height() / 4;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, lit ? litColour() : unlitColour());
    QFont font(QStringLiteral("IPAGothic"));
    font.setBold(true);
    // A rect 40 px high gives 24.8, rounded to 25 px letters; the lower bound of 1 keeps a flat
    // rect from passing 0, which QFont rejects.
    font.setPixelSize(std::max(1, qRound(rect.height() * 0.62)));
    painter.setFont(font);
    painter.setPen(lit ? QColor(Qt::white) : QColor(0x7A, 0x3C, 0x3C));
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("とまります"));
    painter.restore();
}

void StopLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), stripColour());
    paintLamp(p, QRectF(rect()), m_lit);
}

void StopLamp::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton) emit clicked();
}
