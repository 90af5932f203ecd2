#include "stopname/SignScroll.h"

#include <algorithm>
#include <cmath>

void SignScroll::start(qint32 frameWidth, qint32 stripWidth)
{
    m_frameWidth = frameWidth;
    m_stripWidth = stripWidth;
    m_pos = frameWidth;
    m_owed = 0;
    m_pausing = false;
    m_running = true;
}

void SignScroll::stop()
{
    m_running = false;
    m_pausing = false;
    m_owed = 0;
    m_left = 0;
}

qint64 SignScroll::pass(qint16 speed, qint32 startWait)
{
    if (!m_running) return 0;
    const int step = speed / 200; // whole pixels: integer division, toward zero
    m_pos -= step;
    m_left = qint32(std::lround(float(m_pos)));
    if (m_left <= -m_stripWidth) {
        m_left = m_frameWidth;
        m_pos = m_frameWidth;
        m_pausing = true;
        // A negative pause would block the sign for ever; it counts as none.
        m_owed = std::max<qint32>(startWait, 0);
    } else {
        m_pausing = false;
        m_owed = 1;
    }
    // The second step takes effect from the next pass on, so the first pass after start() moves
    // the strip by scrollSpeed div 200 alone.
    m_pos -= double(speed) / 200.0;
    return m_owed;
}

qint64 SignScroll::advance(qint64 ms, qint16 speed, qint32 startWait)
{
    // Passes fall at whole milliseconds; every pass due up to and including the end of the span
    // is run. A pause of 0 ms lets the next pass follow at once, but no more than one per pause.
    qint64 budget = std::max<qint64>(ms, 0);
    const qint64 limit = 2 * budget + 2;
    qint64 passes = 0;
    while (m_running && passes < limit) {
        if (m_owed > budget) {
            m_owed -= budget;
            break;
        }
        budget -= m_owed;
        m_owed = 0;
        pass(speed, startWait);
        ++passes;
    }
    return passes;
}

qint64 SignScroll::msUntilMove(qint16 speed, qint32 startWait, qint64 limit) const
{
    SignScroll ahead = *this;
    qint64 t = 0;
    while (ahead.m_running) {
        t += ahead.m_owed;
        if (t >= limit) return limit;
        ahead.m_owed = 0;
        ahead.pass(speed, startWait);
        if (ahead.m_left != m_left) return t;
    }
    return limit;
}
