#pragma once
// Runs the event loop in short slices until a condition holds or a time has passed.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Returns done() at the end: true when it came before timeoutMs.
inline bool runEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Runs the event loop for ms milliseconds.
inline void runEventsFor(int ms)
{
    runEventsUntil([] { return false; }, ms);
}
