#include "Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void EventLoopWait::processEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void EventLoopWait::sleep(int ms)
{
    if (ms <= 0 || !QCoreApplication::instance()) {
        processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
