#pragma once
// The end of a speech engine's worker thread, as both engines release it.

#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace speechthread {

// Asks the worker to shut down on its own thread (or the thread to quit when the worker is gone)
// and waits at most waitMs. A thread that has not ended by then is left to finish on its own,
// or to end with the process, and deletes itself once it has finished; the close is never held
// longer. Leaves thread and worker null.
template <class Worker> void end(QThread*& thread, QPointer<Worker>& worker, unsigned long waitMs)
{
    if (!thread) return;
    if (worker)
        QMetaObject::invokeMethod(
            worker.data(),
            [w = worker] {
                if (w) w->shutdown();
            },
            Qt::QueuedConnection);
    else
        thread->quit();
    if (thread->wait(waitMs))
        delete thread;
    else
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread = nullptr;
    worker = nullptr;
}

} // namespace speechthread
