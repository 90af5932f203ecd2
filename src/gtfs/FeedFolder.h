#pragma once
// A feed unpacked on disk: its files in the folder itself or, when the folder holds no stops.txt,
// in the one folder inside it that does (as an archive unpacked with its inner folder is).

#include "gtfs/FeedSource.h"

#include <QString>

namespace gtfs {

class FeedFolder : public FeedSource {
public:
    explicit FeedFolder(QString folder);

    std::unique_ptr<QIODevice> open(const QString& name, QString& error) const override;
    QString where() const override { return m_folder; }

private:
    QString m_folder;
};

} // namespace gtfs
