/*
 * Passes pictures and sound through one queue to a worker thread, so that the callers pushing them
 * need not wait for the encoder. A start reserves a hidden part file, opens a writer on it, notes
 * it in the journal and launches the worker. The queue and its picture count are shared under
 * m_mutex, and the worker alone feeds the writer until stop joins it. Stopping drains the queue,
 * finishes the writer and then renames the part file to the chosen name.
 */
#include "recording/Recorder.h"

#include "platform/FileErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

Recorder::Recorder(std::size_t queuePictures)
    : m_capacity(queuePictures)
{
}

Recorder::~Recorder()
{
    stop();
}

bool Recorder::start(const QString& path, recording::Container container, QSize size, int fps, QString* error)
{
    if (m_running) {
        if (error) *error = QStringLiteral("既に録画しています");
        return false;
    }
    const QFileInfo target(path);
    if (target.isDir()) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, fileerrors::textOf(EISDIR));
        return false;
    }
    // A name of its own beside the chosen file, so the rename stays on one file system; made
    // with the user's usual file mode (the file keeps it under its own name).
    QString partPath;
    QFile reserve;
    // NewOnly makes the open fail on a taken name, so no existing file is overwritten. Only that
    // failure draws another name; any other ends the loop at once. A random 42 for trip.mp4 gives
    // .trip.mp4.00002a.part.
    for (int attempt = 0; attempt < 100 && partPath.isEmpty(); ++attempt) {
        const QString name = target.absolutePath() + QStringLiteral("/.") + target.fileName()
            + QStringLiteral(".%1.part")
                  .arg(QRandomGenerator::global()->generate() % 0x1000000, 6, 16, QLatin1Char('0'));
        reserve.setFileName(name);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            partPath = name;
        else if (reserve.error() != QFileDevice::OpenError || !QFileInfo::exists(name))
            break;
    }
    if (partPath.isEmpty()) {
        if (error)
            *error = QStringLiteral("録画を始められません: %1: %2")
                         .arg(target.absolutePath(), fileerrors::inJapanese(reserve.errorString()));
        return false;
    }
    m_partPath = partPath;
    reserve.close();
    QString why;
    m_writer = m_factory ? m_factory(&why) : nullptr;
    if (!m_writer) {
        if (error) *error = QStringLiteral("録画を始められません: %1").arg(why);
        QFile::remove(m_partPath);
        return false;
    }
    if (!m_writer->open(m_partPath, container, size, fps)) {
        if (error) *error = QStringLiteral("録画を始められません: %1").arg(m_writer->error());
        m_writer.reset();
        QFile::remove(m_partPath);
        return false;
    }
    m_path = target.absoluteFilePath();
    // Found at the next start if the program does not live to rename it.
    m_journal.note(m_partPath, m_path);
    m_summary = RecordingSummary {};
    m_summary.path = m_path;
    m_stopping = false;
    m_failed = false;
    m_dropped = 0;
    m_soundFrames = 0;
    m_running = true;
    // Launched last, since run uses the writer and the flags at once. The queue needs no clearing:
    // an earlier worker returned only once it was empty.
    m_thread = std::thread([this] { run(); });
    return true;
}

bool Recorder::pushPicture(QImage picture, qint64 index)
{
    {
        const std::lock_guard lock(m_mutex);
        // Only waiting pictures count against the capacity: with 3 allowed and 3 queued, a fourth
        // is refused and counted as dropped. Sound has no such limit, so a slow encoder costs
        // pictures, not sound.
        if (!m_running || m_stopping || m_queuedPictures >= m_capacity) {
            if (m_running) ++m_dropped;
            return false;
        }
        m_queue.push_back(Item {std::move(picture), index, {}});
        ++m_queuedPictures;
    }
    m_wake.notify_one();
    return true;
}

void Recorder::pushSound(std::vector<float> interleaved)
{
    if (interleaved.empty()) return;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_running || m_stopping) return;
        // Two floats make one frame, so 960 values count as 480. Counted on queueing, so frames
        // discarded after a failed write are included.
        m_soundFrames += qint64(interleaved.size() / 2);
        m_queue.push_back(Item {QImage(), -1, std::move(interleaved)});
    }
    m_wake.notify_one();
}

void Recorder::run()
{
    for (;;) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // An empty queue after the wait means that m_stopping is set, so everything queued
            // before the stop is handled before the thread ends.
            if (m_queue.empty()) return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            if (item.index >= 0) --m_queuedPictures;
        }
        // After a failed write the queue is only emptied: the file keeps what it has.
        if (m_failed) continue;
        const bool ok = item.index >= 0 ? m_writer->writePicture(item.picture, item.index)
                                        : m_writer->writeSound(item.sound.data(), int(item.sound.size() / 2));
        if (!ok) m_failed = true;
    }
}

RecordingSummary Recorder::stop()
{
    if (!m_running) return m_summary;
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock, so that the worker cannot test the flag, miss the wake-up and then
        // sleep for good.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    const bool ended = m_writer->finish();
    m_summary.picturesWritten = m_writer->picturesWritten();
    m_summary.picturesDropped = m_dropped;
    m_summary.soundFrames = m_soundFrames;
    if (m_failed || !ended) m_summary.error = m_writer->error();
    m_writer.reset();
    // The file under its own name; a file already there is replaced in one step.
    if (std::rename(QFile::encodeName(m_partPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        // Copied before the message is built, since those calls may change errno.
        const int why = errno;
        m_summary.error
            = QStringLiteral("%1 を %2 にできません: %3").arg(m_partPath, m_path, fileerrors::textOf(why));
        m_summary.path = m_partPath;
    }
    m_journal.forget(m_partPath);
    // What is on disk, not what the encoder handed over (after a full disk, less).
    m_summary.bytes = QFileInfo(m_summary.path).size();
    m_running = false;
    return m_summary;
}

qint64 Recorder::bytesWritten() const
{
    return m_writer ? m_writer->bytesWritten() : m_summary.bytes;
}
