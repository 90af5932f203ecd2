#pragma once
// The ride's timer on the event loop: a single-shot QTimer and a monotonic clock.

#include "ride/RidePorts.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

class QtRideTimer final : public IRideTimer {
public:
    // timeout is called on each expiry (AutoRide::timeout).
    explicit QtRideTimer(std::function<void()> timeout);

    qint64 nowMs() const override { return m_clock.elapsed(); }
    void start(int ms) override;
    void stop() override;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
};
