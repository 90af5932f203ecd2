#pragma once
// Decodes on one worker thread of its own, one file after the other in the order asked, and
// hands each result back on the thread that created the queue, through its event loop.

#include "audio/DecodeQueue.h"

#include <QObject>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class BackgroundDecodeQueue final : public IDecodeQueue {
public:
    BackgroundDecodeQueue();
    // Drops the files not yet started, waits for the one being decoded (bounded by the
    // decoder's frame budget) and delivers nothing more.
    ~BackgroundDecodeQueue() override;
    BackgroundDecodeQueue(const BackgroundDecodeQueue&) = delete;
    BackgroundDecodeQueue& operator=(const BackgroundDecodeQueue&) = delete;

    void decode(ISoundDecoder& decoder, const QString& path, SoundType type, Done done) override;

private:
    struct Job {
        ISoundDecoder* decoder = nullptr;
        QString path;
        SoundType type = SoundType::Wave;
        Done done;
    };
    void run();

    // Lives on the creating thread; results are queued to it, and die with it.
    std::unique_ptr<QObject> m_receiver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};
