#pragma once
// What a press of the stop button is heard as: the chime, then, once the chime has ended, the
// spoken line 「次、止まります。」. The sounds are the program's (IStopCallPort); this class only
// orders them and says when both have ended, so the automatic ride can keep the bus at the stop
// until then. Time comes from an IRideTimer, so a test drives it with fake time.

#include "ride/RidePorts.h"

#include <QObject>

class IStopCallPort {
public:
    virtual ~IStopCallPort() = default;
    // Starts the chime; returns at once (no chime file: nothing is heard).
    virtual void playChime() = 0;
    virtual bool chimeHeard() const = 0;
    // Gives the line to the speech; false when speech is off (nothing will be said).
    virtual bool sayLine() = 0;
    virtual bool lineHeard() const = 0;
};

class StopCall final : public QObject {
    Q_OBJECT
public:
    // A sound just asked for is given this long to start (decoding, the speech engine), and
    // quiet must be seen kQuietPolls polls in a row, kPollMs apart.
    static constexpr int kSettleMs = 300;
    static constexpr int kPollMs = 50;
    static constexpr int kQuietPolls = 2;
    // A sound still heard after this long no longer holds the call up.
    static constexpr int kMaxSoundMs = 60000;

    StopCall(IStopCallPort& port, IRideTimer& timer, QObject* parent = nullptr);

    // The chime now and the line after it; a call still running starts again from the chime.
    void start();
    bool isRunning() const { return m_phase != Phase::Idle; }

    // The timer's timeout: called by the owner of the IRideTimer.
    void timeout();

signals:
    void started();
    // The chime and the line have been heard to their end.
    void ended();

private:
    enum class Phase { Idle, Chime, Line };

    void listen(Phase phase);
    void finish();

    IStopCallPort& m_port;
    IRideTimer& m_timer;
    Phase m_phase = Phase::Idle;
    qint64 m_since = 0;
    int m_quietPolls = 0;
};
