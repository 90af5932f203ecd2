// Reads a feed as the import window does, on the loader's thread, while this thread runs an event
// loop with a 10 ms timer: prints how long the reading took and the longest the event loop went
// without running its timer (what the window's user would feel). With /usr/bin/time -v for the
// peak memory:  importer_feed_load FEED [cancel-after-ms]
#include "importer/FeedLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: importer_feed_load FEED [cancel-after-ms]\n", stderr);
        return 2;
    }
    const int cancelAfter = args.size() > 2 ? args[2].toInt() : -1;
    FeedLoader loader;
    QElapsedTimer clock, sinceTick;
    qint64 longestGap = 0, cancelledAt = -1;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        if (cancelAfter >= 0 && cancelledAt < 0 && clock.elapsed() >= cancelAfter) {
            cancelledAt = clock.elapsed();
            loader.cancel();
        }
    });
    int status = 0;
    auto done = [&](const char* what, qsizetype patterns) {
        const qint64 ms = clock.elapsed();
        std::printf("%s after %lld ms (%lld patterns)", what, static_cast<long long>(ms),
            static_cast<long long>(patterns));
        if (cancelledAt >= 0)
            std::printf(", %lld ms after the cancel", static_cast<long long>(ms - cancelledAt));
        std::printf("; the event loop was held at most %lld ms\n", static_cast<long long>(longestGap));
        app.quit();
    };
    QObject::connect(&loader, &FeedLoader::loaded,
        [&](std::shared_ptr<const gtfs::Feed> feed) { done("read", qsizetype(feed->patterns.size())); });
    QObject::connect(&loader, &FeedLoader::failed, [&](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        status = 1;
        done("failed", 0);
    });
    QObject::connect(&loader, &FeedLoader::cancelled, [&] { done("cancelled", 0); });
    clock.start();
    sinceTick.start();
    tick.start();
    loader.start(args[1]);
    app.exec();
    return status;
}
