#pragma once
// A feed as operators publish it: one .zip archive with the files at its top or in one folder
// inside it. Files are read straight from the archive (libzip), never unpacked to disk.

#include "FeedSource.h"

#include <QString>

struct zip;

namespace gtfs {

class FeedArchive : public FeedSource {
public:
    // Opens the archive; valid() tells whether that worked, errorText() why not.
    explicit FeedArchive(QString path);
    ~FeedArchive() override;

    bool valid() const { return m_zip != nullptr; }
    const QString& errorText() const { return m_error; }

    std::unique_ptr<QIODevice> open(const QString& name, QString& error) const override;
    QString where() const override;

private:
    QString m_path;
    QString m_prefix; // the inner folder with its slash, or empty
    QString m_error;
    struct zip* m_zip = nullptr;
};

} // namespace gtfs
