#pragma once
// The automatic ride's timer on manual time: time passes only in advanceTo, which runs every
// timeout due on the way (AutoRide::timeout).

#include "ride/AutoRide.h"
#include "ride/RidePorts.h"

#include <vector>

class FakeRideTimer final : public IRideTimer {
public:
    qint64 nowMs() const override { return now; }
    void start(int ms) override
    {
        armed = true;
        deadline = now + ms;
        armings.push_back(ms);
    }
    void stop() override { armed = false; }
    void advanceTo(qint64 t, AutoRide& ride)
    {
        while (armed && deadline <= t) {
            now = deadline;
            armed = false;
            ride.timeout();
        }
        now = t;
    }
    qint64 now = 0;
    qint64 deadline = 0;
    bool armed = false;
    std::vector<int> armings;
};
