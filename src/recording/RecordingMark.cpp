/*
 * Paints a red disc with a white edge over the board's top right corner, following the board's
 * resizes through an event filter. It starts hidden, so its owner has to show it.
 */
#include "recording/RecordingMark.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kSide = 14;
constexpr int kInset = 6;
} // namespace

RecordingMark::RecordingMark(QWidget* board)
    : QWidget(board)
{
    setObjectName(QStringLiteral("recordingMark"));
    setAccessibleName(QStringLiteral("録画中"));
    setToolTip(QStringLiteral("録画中"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(kSide, kSide);
    board->installEventFilter(this);
    place();
    hide();
}

void RecordingMark::place()
{
    if (QWidget* board = parentWidget()) move(board->width() - kSide - kInset, kInset);
    // Keeps the mark above sibling widgets added to the board since the last call.
    raise();
}

bool RecordingMark::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void RecordingMark::paintEvent(QPaintEvent*)
{
    if (!m_drawn) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(220, 0, 0));
    // Drawn one pixel in, because the 1.5 wide outline reaches 0.75 beyond the ellipse and would
    // be cut off at the widget's edge.
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}
