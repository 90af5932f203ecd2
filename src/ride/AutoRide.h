#pragma once
// The automatic ride: steps the set route by itself, stop after stop, until the last one.
//
// With announcements each step is an announcement going forward (案内送り, which also moves the
// fares where its row says so): the ride waits until the chime and the speech have been heard to
// their end, then dwells for dwellMs() before the next one. Without announcements it steps the
// fares (データ送り) every dwellMs(), whatever is heard. The first step comes one dwell after
// start(), so the first stop is seen; after the last stop has been shown for its dwell the ride
// ends by itself and says so with finished().
//
// Whether it announces is decided at start(): announcements that come on later do not change a
// running ride, and announcements that go off make it step the fares.
//
// The stop button: a step taken while its lamp is lit arrives at a requested stop, and the ride
// does not leave it before a full dwell has passed since the arrival and since the button's
// chime and spoken line have ended (stopCallStarted / stopCallEnded). A press during the ride
// neither pauses nor ends it.
//
// The ride acts only through its signals, which the composition root connects to the receivers
// of the console's buttons; it reads the route through IRidePort and keeps time through
// IRideTimer, so a test drives it with fake time.

#include "fare/StepDirection.h"
#include "ride/RidePorts.h"

#include <QObject>

class StopRequest;

class AutoRide final : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Running, Paused };
    Q_ENUM(State)

    static constexpr int kDefaultDwellMs = 5000;
    static constexpr int kMinDwellMs = 500;
    // How often it looks whether the sound has ended, and how long a sound just asked for is
    // given to start (decoding and the speech engine take a moment before anything is heard).
    static constexpr int kPollMs = 100;
    static constexpr int kSettleMs = 500;
    // Quiet must be seen this many polls in a row: the chime and the speech follow each other.
    static constexpr int kQuietPolls = 2;
    // A sound still heard after this long no longer holds the ride up.
    static constexpr int kMaxSoundWaitMs = 120000;

    AutoRide(IRidePort& port, IRideTimer& timer, QObject* parent = nullptr);

    State state() const { return m_state; }
    // Stopped: begins, unless no route is set or the route is at its end (returns false).
    // Paused: goes on where it was paused. Running: nothing. True when it runs afterwards.
    bool start();
    // Running: holds, keeping what is left of the current wait. Otherwise nothing.
    void pause();
    // Ends the ride wherever it stands; the board keeps showing the stop it reached.
    void stop();
    // The key's action: start, pause or go on, whichever fits the state.
    void toggle();

    int dwellMs() const { return m_dwellMs; }
    // At least kMinDwellMs; a wait already running keeps its length.
    void setDwellMs(int ms);

    // The timer's timeout: called by the owner of the IRideTimer.
    void timeout();

    // The stop button whose lamp marks a requested stop (not owned; nullptr: none).
    void setStopRequest(const StopRequest* request) { m_request = request; }
    // The button's chime and line began, and have been heard to their end.
    void stopCallStarted();
    void stopCallEnded();

signals:
    // The same requests as the console's データ送り (always forward) and 案内送り.
    void stepRequested(StepDirection direction);
    void announceNextRequested();
    void stateChanged(AutoRide::State state);
    // The ride ended by itself after the last stop (not through stop()).
    void finished();

private:
    // Call: the dwell at a requested stop is over, the button's chime or line still heard.
    enum class Phase { Dwell, Hold, Settle, Listen, Call };

    void schedule(Phase phase, int ms);
    void act();
    // At a requested stop, keeps the ride there (true) while the call is heard or a full
    // dwell has not passed since it ended.
    bool holdForCall();
    void setState(State state);

    IRidePort& m_port;
    IRideTimer& m_timer;
    State m_state = State::Stopped;
    Phase m_phase = Phase::Dwell;
    int m_dwellMs = kDefaultDwellMs;
    qint64 m_deadline = 0;
    qint64 m_remaining = 0;
    qint64 m_soundSince = 0;
    int m_quietPolls = 0;
    bool m_acting = false;
    bool m_announcing = false; // announcements were on at the start
    const StopRequest* m_request = nullptr;
    bool m_atRequestedStop = false;
    bool m_callHeard = false;
    bool m_callEnded = false;
    qint64 m_callEndedAt = 0;
};
