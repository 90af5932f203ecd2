#pragma once
// Named pipes where a data file is expected, and a bounded run of a reader over one: a reader
// that opened the pipe with a blocking open() would wait for a writer for good, so the read runs
// on a thread, and if it has not ended in time the pipe is opened for writing once, which ends
// the wait, and the run reports that it hung.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fifo {

// Makes a named pipe at path; false when the system cannot.
inline bool make(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs read() on a thread. True when it ended within the time; false when it was still waiting,
// after which the pipe at fifoPath is opened and closed once for writing to release it.
template <class Read>
bool endsInTime(const QString& fifoPath, Read read, std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(limit) == std::future_status::ready) {
        done.get();
        return true;
    }
    const QByteArray name = QFile::encodeName(fifoPath);
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return false;
}

// Runs work() on this thread (for work that needs this thread's event loop). If it has not
// ended within the time, a guard thread opens the pipe at fifoPath for writing again and again
// until it does, which releases any reader waiting on it. True when work() ended without that.
template <class Work>
bool releasedUnlessDone(
    const QString& fifoPath, Work work, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    std::promise<void> finished;
    std::shared_future<void> done = finished.get_future().share();
    std::atomic<bool> released {false};
    std::thread guard([&released, done, limit, name = QFile::encodeName(fifoPath)] {
        if (done.wait_for(limit) == std::future_status::ready) return;
        released = true;
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    work();
    finished.set_value();
    guard.join();
    return !released;
}

} // namespace fifo
