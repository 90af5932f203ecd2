/*
 * Arms a one-shot QTimer whose expiry calls the given function; its clock counts from
 * construction.
 */
#include "ride/QtRideTimer.h"

#include <algorithm>

QtRideTimer::QtRideTimer(std::function<void()> timeout)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [fn = std::move(timeout)] {
        if (fn) fn();
    });
}

void QtRideTimer::start(int ms)
{
    // A negative wait counts as 0, which expires on the next pass of the event loop.
    m_timer.start(std::max(0, ms));
}

void QtRideTimer::stop()
{
    m_timer.stop();
}
