#pragma once
// The automatic ride's timer on manual time: time passes only in advanceTo, which runs every
// timeout due on the way (AutoRide::timeout, or any other user's timeout()).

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
    template <class User = AutoRide> void advanceTo(qint64 t, User& user)
    {
        while (armed && deadline <= t) {
            now = deadline;
            armed = false;
            user.timeout();
        }
        now = t;
    }
    qint64 now = 0;
    qint64 deadline = 0;
    bool armed = false;
    std::vector<int> armings;
};
