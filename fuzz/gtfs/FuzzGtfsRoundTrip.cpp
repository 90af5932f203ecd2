// Any feed through the import to the bytes of both files it writes, and those back through the
// program's own readers: the fare file gives one record per stop with the names written, the
// announcement file reads whole with one line per stop, within the reader's size limit; the
// listing keeps its columns. The input is cut at NUL bytes into stops.txt, routes.txt, trips.txt,
// stop_times.txt, fare_attributes.txt, fare_rules.txt and translations.txt; a control character
// inside a file comes as the byte 0x01 before the one meant ("\x01\x1b" is ESC, "\x01\x01" NUL).
#include "fare/FareFile.h"
#include "gtfs/Gtfs.h"
#include "sound/AnnouncementFile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray unescaped(const QByteArray& part)
{
    QByteArray out;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == '\x01' && i + 1 < part.size()) {
            ++i;
            out.append(part[i] == '\x01' ? '\0' : part[i]);
        } else {
            out.append(part[i]);
        }
    }
    return out;
}

void check(const gtfs::Import& im)
{
    QByteArray hy3 = fareFileBytes(im.rows);
    if (hy3.isEmpty()) std::abort();
    QBuffer device(&hy3);
    device.open(QIODevice::ReadOnly);
    const FareFileContents fare = readFareRecords(device);
    if (fare.result.outcome != FareFileOutcome::Loaded || fare.records.size() != im.rows.size()) std::abort();
    for (std::size_t i = 0; i < im.rows.size(); ++i)
        if (fare.records[i].stopName != im.rows[i].stopName) std::abort();
    if (im.announcementFile.size() > kMaxAnnouncementFileBytes) std::abort();
    const AnnouncementLoad tape = parseAnnouncementFile(im.announcementFile);
    if (tape.outcome != AnnouncementLoad::Outcome::Ok || tape.count != qint32(im.rows.size())) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = {"stops.txt", "routes.txt", "trips.txt", "stop_times.txt",
        "fare_attributes.txt", "fare_rules.txt", "translations.txt"};
    std::map<QString, QByteArray> files;
    const QList<QByteArray> parts
        = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    for (qsizetype i = 0; i < parts.size() && i < 7; ++i)
        files[QString::fromLatin1(names[i])] = unescaped(parts[i]);
    gtfs::FeedError error;
    const auto feed = gtfs::loadFeed(files, error);
    if (!feed) return 0;
    for (const QByteArray& line : gtfs::patternListing(*feed).split('\n')) {
        if (!line.isEmpty() && line.count('\t') != 8) std::abort();
        for (const char c : line)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) std::abort();
    }
    for (const gtfs::Pattern& p : feed->patterns) {
        gtfs::FeedError e;
        if (const auto im = gtfs::importPattern(*feed, p, 1, e)) check(*im);
    }
    return 0;
}
