#pragma once
// Writes a recording on a worker thread of its own, so encoding never holds up the
// user-interface thread: pictures and sound go into a bounded queue; a picture that finds the
// queue full is dropped and counted. The file is written under a temporary name beside the
// chosen one and renamed to it when the recording ends, also after a failed write (a full disk):
// what was written stays playable. The file gets the user's usual mode (as any new file); the
// temporary name is noted in a journal until the rename (RecordingJournal).

#include "recording/ModuleWriter.h"
#include "recording/RecordingFormat.h"
#include "recording/RecordingJournal.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct RecordingSummary {
    qint64 picturesWritten = 0;
    qint64 picturesDropped = 0;
    qint64 soundFrames = 0;
    qint64 bytes = 0;
    QString path;
    // Empty when everything was written; else why the recording ended early (Japanese).
    QString error;
};

class Recorder {
public:
    // Pictures the queue holds before it drops one.
    static constexpr std::size_t kDefaultQueuePictures = 24;

    explicit Recorder(std::size_t queuePictures = kDefaultQueuePictures);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the file (on the calling thread, so a failure is known at once and said in
    // Japanese in *error) and starts the worker.
    bool start(const QString& path, recording::Container container, QSize size, int fps, QString* error);
    bool isRunning() const { return m_running; }
    // Where recordings under way are noted (none by default); takes effect at the next start.
    void setJournal(const QString& path) { m_journal = RecordingJournal(path); }
    // What makes the file writer (by default the recorder module's, loaded at the first start);
    // takes effect at the next start.
    void setWriterFactory(recording::WriterFactory factory) { m_factory = std::move(factory); }
    // Pictures the queue holds; takes effect at the next start.
    void setQueuePictures(std::size_t pictures) { m_capacity = pictures; }
    // Queues picture number index; false when the queue was full and it was dropped.
    bool pushPicture(QImage picture, qint64 index);
    // Queues interleaved stereo sound; never dropped (a second of it is 384 kB).
    void pushSound(std::vector<float> interleaved);
    // Writes what is queued, ends the file and gives the figures. Safe to call more than once.
    RecordingSummary stop();

    // Readable from any thread while recording.
    qint64 bytesWritten() const;
    bool failed() const { return m_failed.load(); }
    qint64 picturesDropped() const { return m_dropped.load(); }

private:
    struct Item {
        QImage picture;
        qint64 index = -1;
        std::vector<float> sound;
    };
    void run();

    std::size_t m_capacity;
    recording::WriterFactory m_factory = recording::moduleWriters();
    std::unique_ptr<VideoWriter> m_writer;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;
    std::size_t m_queuedPictures = 0;
    bool m_stopping = false;
    bool m_running = false;
    std::atomic<bool> m_failed {false};
    std::atomic<qint64> m_dropped {0};
    qint64 m_soundFrames = 0;
    QString m_path;
    QString m_partPath;
    RecordingJournal m_journal;
    RecordingSummary m_summary;
};
