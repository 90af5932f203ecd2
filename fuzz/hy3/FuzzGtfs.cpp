// Any bytes as a GTFS feed: the input is cut at NUL bytes into stops.txt, routes.txt, trips.txt,
// stop_times.txt, fare_attributes.txt and fare_rules.txt. Loading gives a feed or an error that
// names a file; every pattern imports or gives such an error.
#include "gtfs/Gtfs.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[]
        = {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt", "fare_attributes.txt", "fare_rules.txt"};
    std::map<QString, QByteArray> files;
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = all.split('\0');
    for (qsizetype i = 0; i < parts.size() && i < 6; ++i)
        files[QString::fromLatin1(names[i])] = parts[i];
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(files, error);
    if (!feed) {
        if (error.file.isEmpty() || error.message.isEmpty()) std::abort();
        return 0;
    }
    (void)gtfs::patternListing(*feed);
    for (const gtfs::Pattern& p : feed->patterns) {
        gtfs::FeedError e;
        const auto im = gtfs::importPattern(*feed, p, 1, e);
        if (!im && e.message.isEmpty()) std::abort();
        if (im && (im->rows.size() < 2 || im->rows.size() > 301)) std::abort();
    }
    return 0;
}
