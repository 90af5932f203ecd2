/*
 * Works as an event filter on the watched windows: each first paint takes its window off the
 * waiting list, and the emptied list or the timer, whichever comes first, leads to the same
 * finish().
 */
#include "app/FirstPaintWatch.h"

#include <QEvent>
#include <algorithm>

FirstPaintWatch::FirstPaintWatch(
    const std::vector<QWidget*>& windows, int boundMs, std::function<void()> painted)
    : m_painted(std::move(painted))
{
    for (QWidget* w : windows) {
        m_waiting.emplace_back(w);
        w->installEventFilter(this);
    }
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, &FirstPaintWatch::finish);
    m_bound.start(boundMs);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_done) {
        const auto it = std::find(m_waiting.begin(), m_waiting.end(), watched);
        if (it != m_waiting.end()) {
            watched->removeEventFilter(this);
            m_waiting.erase(it);
            // From the event loop, after the paint in progress and whatever it queued.
            if (m_waiting.empty()) QTimer::singleShot(0, this, &FirstPaintWatch::finish);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintWatch::finish()
{
    // The timer and the queued call can both arrive; the second returns here, so the callback runs
    // at most once.
    if (m_done) return;
    m_done = true;
    m_bound.stop();
    // Only windows not painted within the bound are left here; one destroyed meanwhile is a null
    // QPointer.
    for (const QPointer<QWidget>& w : m_waiting)
        if (w) w->removeEventFilter(this);
    m_waiting.clear();
    if (m_painted) m_painted();
}
