#pragma once
// Blocking waits of the user-interface thread, as a service so tests can replace them.

#include <QtGlobal>

class IWait {
public:
    virtual ~IWait() = default;
    // Let pending paint and timer events be processed once. User input stays queued and is
    // handled by the main loop after the running step has returned, never inside it.
    virtual void processEvents() = 0;
    // Block for ms milliseconds: paint and timer events still run; user input that arrives
    // meanwhile is discarded, never delivered later.
    virtual void sleep(int ms) = 0;
    // Whether a wait (a sleep, or the events let through by processEvents) is running now. What
    // reaches the program without being an input event (an accessibility action, a queued call)
    // can run inside a wait; entry points ask this and refuse to act meanwhile.
    virtual bool isRunning() const = 0;
};

// The real wait: a local event loop with an application-wide filter that swallows user input.
class EventLoopWait final : public IWait {
public:
    void processEvents() override;
    void sleep(int ms) override;
    bool isRunning() const override { return m_depth > 0; }

private:
    // Waits can nest (a timer that runs inside a sleep may wait again).
    int m_depth = 0;
};
