/*
 * Runs the ride as a small state machine on one single timer: each wait is a phase set by
 * schedule(), and timeout() decides what follows it. A finished dwell leads through the operator
 * and stop-call checks to act(), which emits one step; with announcements on, Settle and Listen
 * then wait for quiet before the next dwell. Pausing stores the rest of the wait and start()
 * resumes the same phase with it.
 */
#include "ride/AutoRide.h"

#include "ride/StopRequest.h"

#include <algorithm>

AutoRide::AutoRide(IRidePort& port, IRideTimer& timer, QObject* parent)
    : QObject(parent)
    , m_port(port)
    , m_timer(timer)
{
}

bool AutoRide::start()
{
    if (m_state == State::Running) return true;
    if (m_state == State::Paused) {
        setState(State::Running);
        schedule(m_phase, int(m_remaining));
        return true;
    }
    if (!m_port.routeSet()) return false;
    m_atRequestedStop = false;
    // The ride keeps the way it started: announcements that come on later (a speech engine
    // still starting) would not match the stops already stepped.
    m_announcing = m_port.announcementsOn();
    // With announcements still to come the ride may start even though the fares are at their last
    // stop.
    if (!(m_announcing && m_port.announcementsLeft()) && m_port.faresAtLastStop()) return false;
    setState(State::Running);
    schedule(Phase::Dwell, m_dwellMs);
    return true;
}

void AutoRide::pause()
{
    if (m_state != State::Running) return;
    // A deadline of 8000 at time 6500 leaves 1500 ms; one already passed leaves 0, so the resumed
    // wait ends at once.
    m_remaining = std::max<qint64>(0, m_deadline - m_timer.nowMs());
    m_timer.stop();
    setState(State::Paused);
}

void AutoRide::stop()
{
    if (m_state == State::Stopped) return;
    m_timer.stop();
    setState(State::Stopped);
}

void AutoRide::toggle()
{
    if (m_state == State::Running)
        pause();
    else
        start();
}

void AutoRide::setDwellMs(int ms)
{
    m_dwellMs = std::max(kMinDwellMs, ms);
}

void AutoRide::schedule(Phase phase, int ms)
{
    m_phase = phase;
    m_deadline = m_timer.nowMs() + ms;
    m_timer.start(ms);
}

void AutoRide::timeout()
{
    // m_acting is set while act() emits, so a timeout delivered from inside a receiver cannot take
    // a second step.
    if (m_state != State::Running || m_acting) return;
    switch (m_phase) {
    case Phase::Dwell:
    case Phase::Hold:
    case Phase::Call:
        if (m_port.operatorBusy()) {
            schedule(Phase::Hold, kPollMs);
            return;
        }
        if (holdForCall()) return;
        act();
        return;
    case Phase::Settle:
    case Phase::Listen: {
        const bool timedOut = m_timer.nowMs() - m_soundSince >= kMaxSoundWaitMs;
        if (m_port.soundBusy() && !timedOut) {
            m_quietPolls = 0;
        } else if (++m_quietPolls >= kQuietPolls) {
            // The first quiet poll only counts 1 and listens again; the second in a row starts the
            // dwell. After kMaxSoundWaitMs sound counts as quiet, too.
            schedule(Phase::Dwell, m_dwellMs);
            return;
        }
        schedule(Phase::Listen, kPollMs);
        return;
    }
    }
}

void AutoRide::act()
{
    if (!m_port.routeSet()) {
        stop();
        return;
    }
    // Both must hold: switching announcements off mid-ride falls back to fare steps, while
    // switching them on late changes nothing.
    const bool announcing = m_announcing && m_port.announcementsOn();
    // The step puts the lamp out: the stop it arrives at is the one asked for.
    const bool requested = m_request && m_request->isLit();
    m_acting = true;
    if (announcing && m_port.announcementsLeft()) {
        emit announceNextRequested();
    } else if (!m_port.faresAtLastStop()) {
        emit stepRequested(StepDirection::Forward);
    } else {
        // The last stop has been shown for its dwell: the ride is over.
        m_acting = false;
        m_timer.stop();
        setState(State::Stopped);
        emit finished();
        return;
    }
    m_acting = false;
    m_atRequestedStop = requested;
    const Phase next = announcing ? Phase::Settle : Phase::Dwell;
    const int ms = announcing ? kSettleMs : m_dwellMs;
    m_soundSince = m_timer.nowMs();
    m_quietPolls = 0;
    // A receiver may have stopped or paused the ride meanwhile: paused, it goes on from here.
    if (m_state == State::Running) {
        schedule(next, ms);
    } else if (m_state == State::Paused) {
        m_phase = next;
        m_remaining = ms;
    }
}

bool AutoRide::holdForCall()
{
    if (!m_atRequestedStop) return false;
    const qint64 now = m_timer.nowMs();
    if (m_callHeard) {
        // stopCallEnded goes on from here.
        m_phase = Phase::Call;
        // A pause during the call then leaves nothing remaining, so resuming comes straight back
        // to this check.
        m_deadline = now;
        m_timer.stop();
        return true;
    }
    if (m_callEnded && now < m_callEndedAt + m_dwellMs) {
        // A call that ended at 10000 with a dwell of 5000 holds until 15000; at 12000 the wait is
        // 3000 ms.
        schedule(Phase::Dwell, int(m_callEndedAt + m_dwellMs - now));
        return true;
    }
    m_atRequestedStop = false;
    return false;
}

void AutoRide::stopCallStarted()
{
    m_callHeard = true;
}

void AutoRide::stopCallEnded()
{
    if (!m_callHeard) return;
    m_callHeard = false;
    m_callEnded = true;
    m_callEndedAt = m_timer.nowMs();
    // Only Call has its timer stopped and needs waking. In other phases the running timer reaches
    // holdForCall(), which reads m_callEndedAt.
    if (m_state == State::Running && m_phase == Phase::Call) schedule(Phase::Dwell, m_dwellMs);
}

void AutoRide::setState(State state)
{
    if (state == m_state) return;
    m_state = state;
    emit stateChanged(state);
}
