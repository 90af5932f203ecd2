/*
 * Moves a call from chime to line to end by polling: each timeout() while a call runs re-arms the
 * timer, enters the next phase or finishes.
 */
#include "ride/StopCall.h"

StopCall::StopCall(IStopCallPort& port, IRideTimer& timer, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_timer(timer)
{
}

void StopCall::start()
{
    m_timer.stop();
    emit started();
    m_port.playChime();
    listen(Phase::Chime);
}

void StopCall::listen(Phase phase)
{
    m_phase = phase;
    m_since = m_timer.nowMs();
    m_quietPolls = 0;
    m_timer.start(kSettleMs);
}

void StopCall::timeout()
{
    if (m_phase == Phase::Idle) return;
    const bool heard = m_phase == Phase::Chime ? m_port.chimeHeard() : m_port.lineHeard();
    // Past kMaxSoundMs a sound counts as quiet. With nothing heard, a phase ends at the second
    // poll, after about 300 + 50 = 350 ms.
    if (heard && m_timer.nowMs() - m_since < kMaxSoundMs) {
        m_quietPolls = 0;
    } else if (++m_quietPolls >= kQuietPolls) {
        if (m_phase == Phase::Chime && m_port.sayLine()) {
            listen(Phase::Line);
            return;
        }
        finish();
        return;
    }
    m_timer.start(kPollMs);
}

void StopCall::finish()
{
    // Idle is set first, so a slot on ended() finds the call over and may start another.
    m_phase = Phase::Idle;
    emit ended();
}
