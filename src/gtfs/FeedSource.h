#pragma once
// Where a feed's files are read from: a folder, a .zip archive or files in memory. Files are read
// as streams, so that a large stop_times.txt is never held whole.

#include <QIODevice>
#include <QString>
#include <memory>

namespace gtfs {

class FeedSource {
public:
    FeedSource() = default;
    FeedSource(const FeedSource&) = delete;
    FeedSource& operator=(const FeedSource&) = delete;
    virtual ~FeedSource() = default;

    // The file (e.g. "stops.txt") opened for reading; nullptr with error empty when the feed has
    // no such file, nullptr with error set when it cannot be read.
    virtual std::unique_ptr<QIODevice> open(const QString& name, QString& error) const = 0;
    // The folder or archive the files are in, for messages ("feed.zip: feed/"); may be empty.
    virtual QString where() const = 0;
};

} // namespace gtfs
