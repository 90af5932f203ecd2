#pragma once
// What the automatic ride asks of the program: where the route stands, whether anything is still
// heard, and a timer. Its actions leave it as signals (AutoRide), connected by the composition
// root to the same receivers as the console's buttons.

#include <QtGlobal>

class IRidePort {
public:
    virtual ~IRidePort() = default;
    // A route is set, so the fares can be stepped.
    virtual bool routeSet() const = 0;
    // The fares show the route's last stop.
    virtual bool faresAtLastStop() const = 0;
    // The route's announcements can be given (loaded, speech up, the buttons usable).
    virtual bool announcementsOn() const = 0;
    // An announcement is left after the current one.
    virtual bool announcementsLeft() const = 0;
    // A chime or the speech is still heard.
    virtual bool soundBusy() const = 0;
    // The operator has a dialog open (options, a digit's settings, the version box) or has
    // cleared the display: nothing steps meanwhile.
    virtual bool operatorBusy() const = 0;
};

// A single-shot timer with its time source; the ride is told of the timeout through
// AutoRide::timeout().
class IRideTimer {
public:
    virtual ~IRideTimer() = default;
    // Milliseconds on a monotonic clock.
    virtual qint64 nowMs() const = 0;
    // Arms the timer for ms milliseconds, replacing any earlier arming.
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
};
