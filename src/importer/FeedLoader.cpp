#include "importer/FeedLoader.h"

#include "importer/ImportNotices.h"

#include "gtfs/FeedArchive.h"
#include "gtfs/FeedFolder.h"

#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <thread>

struct FeedLoader::Run {
    std::atomic<bool> cancelled {false};
    std::atomic<qint64> bytes {0};
    std::atomic<qint64> size {0};
    mutable std::mutex mutex;
    QString file; // under mutex
    FeedLoader* owner = nullptr; // under mutex: told the result; null once dropped
    bool done = false; // under mutex: the thread has ended its work
    std::condition_variable ended; // done was set
};

namespace {

const QString kCancelled = QStringLiteral("中止しました");

// A file of the feed as the reader sees it: the bytes come from the source's device, counted for
// the progress; once the reading is cancelled every read fails, which ends the reader.
class WatchedDevice final : public QIODevice {
public:
    WatchedDevice(std::unique_ptr<QIODevice> inner, std::atomic<bool>& cancelled, std::atomic<qint64>& bytes)
        : m_inner(std::move(inner))
        , m_cancelled(cancelled)
        , m_bytes(bytes)
    {
        // Opens only this wrapper. The inner device is used as it was handed over, so it must
        // already be open for reading.
        QIODevice::open(QIODevice::ReadOnly);
    }
    // Being sequential, the device cannot be seeked, so the byte count only grows while one file
    // is read.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Tested once per block: a block already being read is completed, and the next call fails.
        if (m_cancelled) {
            setErrorString(kCancelled);
            return -1;
        }
        const qint64 n = m_inner->read(data, maxSize);
        if (n < 0) setErrorString(m_inner->errorString());
        if (n > 0) m_bytes += n;
        return n;
    }
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

private:
    std::unique_ptr<QIODevice> m_inner;
    std::atomic<bool>& m_cancelled;
    std::atomic<qint64>& m_bytes;
};

// The feed's folder or archive with every file it opens watched.
class WatchedSource final : public gtfs::FeedSource {
public:
    // Keeps references only, so the inner source and the Run must outlive this object and every
    // device it opens.
    WatchedSource(const gtfs::FeedSource& inner, std::atomic<bool>& cancelled, std::atomic<qint64>& bytes,
        std::atomic<qint64>& size, std::mutex& mutex, QString& file)
        : m_inner(inner)
        , m_cancelled(cancelled)
        , m_bytes(bytes)
        , m_size(size)
        , m_mutex(mutex)
        , m_file(file)
    {
    }
    std::unique_ptr<QIODevice> open(const QString& name, QString& error) const override
    {
        // Catches a cancel that arrives between two files, before the next one is opened.
        if (m_cancelled) {
            error = kCancelled;
            return nullptr;
        }
        std::unique_ptr<QIODevice> device = m_inner.open(name, error);
        if (!device) return nullptr;
        {
            // Held just for the assignment, because progress() waits for the same mutex on the
            // owner's thread.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_file = name;
        }
        // Progress is counted per file, not over the whole feed, so both numbers start again with
        // each file.
        m_bytes = 0;
        m_size = device->isSequential() ? 0 : device->size();
        return std::make_unique<WatchedDevice>(std::move(device), m_cancelled, m_bytes);
    }
    QString where() const override { return m_inner.where(); }

private:
    const gtfs::FeedSource& m_inner;
    std::atomic<bool>& m_cancelled;
    std::atomic<qint64>& m_bytes;
    std::atomic<qint64>& m_size;
    std::mutex& m_mutex;
    QString& m_file;
};

// The feed read from the folder or archive at path; the message says why not.
std::optional<gtfs::Feed> readFeed(const QString& path,
    const std::function<std::unique_ptr<gtfs::FeedSource>(const gtfs::FeedSource&)>& watch, QString& message)
{
    const QFileInfo info(path);
    gtfs::FeedError error;
    std::optional<gtfs::Feed> feed;
    if (info.isDir()) {
        const gtfs::FeedFolder folder(path);
        feed = gtfs::loadFeed(*watch(folder), error);
    } else if (!info.exists()) {
        message = QStringLiteral("%1: フォルダーも .zip ファイルもありません").arg(path);
        return std::nullopt;
    } else if (!regularfile::isRegularFile(path)) {
        message = QStringLiteral("%1: %2").arg(path, regularfile::notAFileText());
        return std::nullopt;
    } else {
        const gtfs::FeedArchive archive(path);
        if (!archive.valid()) {
            message = QStringLiteral("%1: .zip として読めません（%2）")
                          .arg(path, japaneseZipText(archive.errorText()));
            return std::nullopt;
        }
        feed = gtfs::loadFeed(*watch(archive), error);
    }
    if (!feed) message = japaneseFeedText(error.text());
    return feed;
}

} // namespace

FeedLoader::FeedLoader(QObject* parent)
    : QObject(parent)
{
}

FeedLoader::~FeedLoader()
{
    if (!m_run) return;
    drop(m_run);
    // A moment for the thread to end, so that it rarely outlives the program; one held up by the
    // system is left to end on its own (it only touches what it shares with nobody else).
    std::unique_lock<std::mutex> lock(m_run->mutex);
    m_run->ended.wait_for(lock, std::chrono::seconds(2), [this] { return m_run->done; });
}

void FeedLoader::drop(const std::shared_ptr<Run>& run)
{
    run->cancelled = true;
    const std::lock_guard<std::mutex> lock(run->mutex);
    run->owner = nullptr;
}

void FeedLoader::start(const QString& path)
{
    if (m_run) drop(m_run);
    auto run = std::make_shared<Run>();
    run->owner = this;
    m_run = run;
    m_running = true;
    std::thread([run, path] {
        auto watch = [&run](const gtfs::FeedSource& inner) {
            return std::make_unique<WatchedSource>(
                inner, run->cancelled, run->bytes, run->size, run->mutex, run->file);
        };
        QString message;
        std::optional<gtfs::Feed> feed = readFeed(path, watch, message);
        auto result = std::make_shared<std::optional<gtfs::Feed>>(std::move(feed));
        const std::lock_guard<std::mutex> lock(run->mutex);
        // Back on the owner's thread, unless the reading was dropped; the owner drops it under
        // this lock before it goes, so it is there while the call is queued.
        if (FeedLoader* owner = run->owner)
            QMetaObject::invokeMethod(
                owner, [owner, run, result, message] { owner->finish(run, std::move(*result), message); },
                Qt::QueuedConnection);
        run->done = true;
        run->ended.notify_all();
    }).detach();
}

void FeedLoader::finish(
    const std::shared_ptr<Run>& run, std::optional<gtfs::Feed> feed, const QString& message)
{
    if (run != m_run || !m_running) return;
    m_running = false;
    if (run->cancelled) {
        emit cancelled();
    } else if (feed) {
        emit loaded(std::make_shared<const gtfs::Feed>(std::move(*feed)));
    } else {
        emit failed(message);
    }
}

void FeedLoader::cancel()
{
    if (!m_running || !m_run) return;
    const std::shared_ptr<Run> run = m_run;
    drop(run);
    m_running = false;
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (run == m_run && !m_running) emit cancelled();
        },
        Qt::QueuedConnection);
}

FeedLoader::Progress FeedLoader::progress() const
{
    Progress p;
    // Before the first start() the result is an empty file name and zeros.
    if (!m_run) return p;
    {
        const std::lock_guard<std::mutex> lock(m_run->mutex);
        p.file = m_run->file;
    }
    p.bytes = m_run->bytes;
    p.size = m_run->size;
    return p;
}
