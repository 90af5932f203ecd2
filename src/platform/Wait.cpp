#include "platform/Wait.h"

#include "platform/UserInputDiscarder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Counts a wait as running while it lives.
class RunningWait {
public:
    explicit RunningWait(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~RunningWait() { --m_depth; }
    RunningWait(const RunningWait&) = delete;
    RunningWait& operator=(const RunningWait&) = delete;

private:
    int& m_depth;
};

} // namespace

void EventLoopWait::processEvents()
{
    if (!QCoreApplication::instance()) return;
    const RunningWait running(m_depth);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void EventLoopWait::sleep(int ms)
{
    if (!QCoreApplication::instance()) return;
    // Excluding input from the loop would only hold it back until the next full event
    // processing, which may be inside the step that follows the wait. The filter drops it here.
    const UserInputDiscarder discarder;
    const RunningWait running(m_depth);
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}
