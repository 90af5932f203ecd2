#pragma once
// Blocking waits of the user-interface thread, as a service so tests can replace them.

#include <QtGlobal>

class IWait {
public:
    virtual ~IWait() = default;
    // Let pending window messages (paint, timers, input) be processed once.
    virtual void processEvents() = 0;
    // Block for ms milliseconds: paint and timer events still run, user input does not.
    virtual void sleep(int ms) = 0;
};

// The real wait: a local event loop that excludes user input events.
class EventLoopWait final : public IWait {
public:
    void processEvents() override;
    void sleep(int ms) override;
};
