#pragma once
// A feed as operators publish it: one .zip archive with the files at its top or in one folder
// inside it. Files are read straight from the archive (libzip), never unpacked to disk; the
// archive itself is read through a device opened as a regular file only, so a pipe or a device
// in its place is refused instead of waited on.

#include "gtfs/FeedSource.h"

#include <QIODevice>
#include <QString>
#include <memory>

struct zip;

namespace gtfs {

class FeedArchive : public FeedSource {
public:
    // Opens the archive at path; valid() tells whether that worked, errorText() why not.
    explicit FeedArchive(QString path);
    // The archive's bytes from device (open for reading, not sequential, e.g. a QBuffer); path
    // names it in messages.
    FeedArchive(std::unique_ptr<QIODevice> device, QString path);
    ~FeedArchive() override;
    FeedArchive(const FeedArchive&) = delete;
    FeedArchive& operator=(const FeedArchive&) = delete;

    bool valid() const { return m_zip != nullptr; }
    const QString& errorText() const { return m_error; }

    std::unique_ptr<QIODevice> open(const QString& name, QString& error) const override;
    QString where() const override;

private:
    void openArchive(std::unique_ptr<QIODevice> device);
    void findInnerFolder();

    QString m_path;
    QString m_prefix; // the inner folder with its slash, or empty
    QString m_error;
    struct zip* m_zip = nullptr;
};

} // namespace gtfs
