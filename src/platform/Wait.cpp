#include "Wait.h"

#include "UserInputDiscarder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void EventLoopWait::processEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void EventLoopWait::sleep(int ms)
{
    if (!QCoreApplication::instance()) return;
    // Excluding input from the loop would only hold it back until the next full event
    // processing, which may be inside the step that follows the wait. The filter drops it here.
    const UserInputDiscarder discarder;
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}
