#pragma once
// What both start-up probes print once both of their windows have been painted: the monotonic
// clock (the one the runner reads before it starts the process), so the span includes loading
// and linking the shared libraries before main().

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace startupbench {

// Notes the first paint a window receives.
class PaintSpy final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(o, e);
    }
};

inline void reportPainted()
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::printf("painted-at-ns %lld\n", static_cast<long long>(ns.count()));
    std::fflush(stdout);
}

// How long a probe stays after the paint before it ends, so that what the program starts just
// after its first paint counts in its CPU time and memory.
constexpr int kSettleMs = 300;

// Watches both windows (call it before they are shown): once both have been painted, reports the
// moment, waits kSettleMs and ends the process at once (no close question, nothing written back);
// a probe whose windows never paint ends with 1 after a minute.
inline void endOncePainted(QApplication& app, QWidget& first, QWidget& second)
{
    auto* firstSpy = new PaintSpy;
    auto* secondSpy = new PaintSpy;
    firstSpy->setParent(&app);
    secondSpy->setParent(&app);
    first.installEventFilter(firstSpy);
    second.installEventFilter(secondSpy);
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [&app, poll, firstSpy, secondSpy] {
        if (!firstSpy->painted || !secondSpy->painted) return;
        poll->stop();
        reportPainted();
        QTimer::singleShot(kSettleMs, &app, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    });
    poll->start(1);
    QTimer::singleShot(60000, &app, [] { std::_Exit(1); });
}

} // namespace startupbench
