/*
 * Lays a transparent child widget over the window and moves it around whichever descendant has the
 * keyboard focus. Each focus change in the application runs follow, which either places, raises
 * and shows the mark or hides it; paintEvent only draws the border.
 */
#include "console/FocusMark.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kWidth = 2;
const QColor kColour(0x00, 0xC8, 0xFF);

} // namespace

FocusMark::FocusMark(QWidget* window)
    : QWidget(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("focusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusMark::follow(QWidget* now)
{
    m_marked = now != nullptr && now != m_window && m_window->isAncestorOf(now) ? now : nullptr;
    if (m_marked == nullptr) {
        hide();
        return;
    }
    // Just outside the control, where the console's black shows it best.
    const QRect r(m_marked->mapTo(m_window, QPoint(0, 0)), m_marked->size());
    setGeometry(r.adjusted(-kWidth, -kWidth, kWidth, kWidth).intersected(m_window->rect()));
    raise();
    show();
}

void FocusMark::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setPen(QPen(kColour, kWidth));
    p.setBrush(Qt::NoBrush);
    // A 2-pixel pen straddles its path, so the path runs 1 pixel in to keep the stroke inside the
    // widget.
    p.drawRect(rect().adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2));
}
