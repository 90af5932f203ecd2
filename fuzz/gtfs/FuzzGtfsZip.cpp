// Any bytes as a feed's .zip archive, read through libzip from memory: the archive is refused, or
// the feed loads or gives an error that names a file, and every pattern imports or says why.
#include "gtfs/FeedArchive.h"
#include "gtfs/Gtfs.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_unique<QBuffer>();
    bytes->setData(reinterpret_cast<const char*>(data), qsizetype(size));
    bytes->open(QIODevice::ReadOnly);
    const gtfs::FeedArchive archive(std::move(bytes), QStringLiteral("feed.zip"));
    if (!archive.valid()) {
        if (archive.errorText().isEmpty()) std::abort();
        return 0;
    }
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(archive, error);
    if (!feed) {
        if (error.file.isEmpty() || error.message.isEmpty()) std::abort();
        return 0;
    }
    (void)gtfs::patternListing(*feed);
    for (const gtfs::Pattern& p : feed->patterns) {
        gtfs::FeedError e;
        const auto im = gtfs::importPattern(*feed, p, 1, e);
        if (!im && e.message.isEmpty()) std::abort();
    }
    return 0;
}
