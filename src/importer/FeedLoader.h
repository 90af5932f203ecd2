#pragma once
// Reads a GTFS-JP feed (a folder or a .zip) on a thread of its own, so a large feed never holds
// the user-interface thread: how far it has got can be asked at any time, and a cancel ends the
// reading at once for the window (the thread stops at its next block read). The thread is never
// waited on from the user-interface thread but for a moment at the end: a reading held up by
// the system (a slow disk, a network folder) finishes on its own and its result is dropped.

#include "gtfs/Gtfs.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class FeedLoader final : public QObject {
    Q_OBJECT
public:
    // How far the reading has got: the file being read, its bytes read so far and its size
    // (0 when the size is not known beforehand, as for a file inside an archive).
    struct Progress {
        QString file;
        qint64 bytes = 0;
        qint64 size = 0;
    };

    explicit FeedLoader(QObject* parent = nullptr);
    // Cancels a reading that still runs and waits a moment for its thread.
    ~FeedLoader() override;
    FeedLoader(const FeedLoader&) = delete;
    FeedLoader& operator=(const FeedLoader&) = delete;

    // Starts reading the feed at path; a reading that still runs is dropped first (it tells
    // nothing more). Exactly one of loaded, failed or cancelled follows, on this object's thread.
    void start(const QString& path);
    // Ends the reading: running() is false at once and cancelled() follows from the event loop,
    // whatever the thread is doing. Nothing when none runs.
    void cancel();
    bool running() const { return m_running; }
    Progress progress() const;

signals:
    void loaded(std::shared_ptr<const gtfs::Feed> feed);
    // The feed cannot be read: the message for the operator, with the feed's file and line.
    void failed(const QString& message);
    void cancelled();

private:
    struct Run; // what the reading thread and this object share
    void finish(const std::shared_ptr<Run>& run, std::optional<gtfs::Feed> feed, const QString& message);
    // The run's thread tells this object nothing more and stops at its next block read.
    static void drop(const std::shared_ptr<Run>& run);

    std::shared_ptr<Run> m_run;
    bool m_running = false;
};
