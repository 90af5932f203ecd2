#pragma once
// What both start-up probes print once both of their windows have been painted: the monotonic
// clock (the one the runner reads before it starts the process), so the span includes loading
// and linking the shared libraries before main().

#include <QEvent>
#include <QObject>
#include <chrono>
#include <cstdio>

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

} // namespace startupbench
