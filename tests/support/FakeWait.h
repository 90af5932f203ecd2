#pragma once
// Blocking waits that return at once. Every sleep is recorded; with a call log the waits join
// the log, with a manual time a sleep moves that time on (time passes only when the fake sleeps).
// isRunning reports what the test sets.

#include "platform/Wait.h"
#include "tests/support/CallLog.h"

#include <QtGlobal>
#include <vector>

// Milliseconds that pass only when a fake wait sleeps.
struct ManualTime {
    qint64 now = 0;
};

class FakeWait final : public IWait {
public:
    FakeWait() = default;
    explicit FakeWait(CallLog& log)
        : m_log(&log)
    {
    }
    explicit FakeWait(ManualTime& time)
        : m_time(&time)
    {
    }
    void processEvents() override
    {
        if (m_log) m_log->add(QStringLiteral("events"));
    }
    void sleep(int ms) override
    {
        sleeps.push_back(ms);
        if (m_log) m_log->add(QStringLiteral("sleep %1").arg(ms));
        if (m_time) m_time->now += qMax(ms, 0);
    }
    bool isRunning() const override { return running; }
    qint64 total() const
    {
        qint64 t = 0;
        for (int s : sleeps)
            t += s;
        return t;
    }
    std::vector<int> sleeps;
    // What isRunning reports: a test sets it to play a wait that is running.
    bool running = false;

private:
    CallLog* m_log = nullptr;
    ManualTime* m_time = nullptr;
};
