/*
 * Passes files through a mutex-guarded deque to one worker thread, which decodes them in turn and
 * posts each result to m_receiver, so done runs in the creating thread's event loop.
 */
#include "audio/BackgroundDecodeQueue.h"

#include <QMetaObject>

// m_worker is declared last, so the mutex, the condition variable, the deque and m_stopping exist
// before run() touches them.
BackgroundDecodeQueue::BackgroundDecodeQueue()
    : m_receiver(std::make_unique<QObject>())
    , m_worker([this] { run(); })
{
}

BackgroundDecodeQueue::~BackgroundDecodeQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_worker.join();
    // Results still queued to the receiver are dropped with it.
    m_receiver.reset();
}

void BackgroundDecodeQueue::decode(ISoundDecoder& decoder, const QString& path, SoundType type, Done done)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job {&decoder, path, type, std::move(done)});
    }
    m_wake.notify_one();
}

void BackgroundDecodeQueue::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Decoded with the lock released, so a long file does not hold up decode() callers or the
        // destructor's clearing of the deque.
        auto result = std::make_shared<std::optional<Pcm>>(job.decoder->decode(job.path, job.type));
        // The receiver outlives this call: the destructor joins this thread before deleting it.
        QMetaObject::invokeMethod(
            m_receiver.get(), [done = std::move(job.done), result] { done(std::move(*result)); },
            Qt::QueuedConnection);
    }
}
