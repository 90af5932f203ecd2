/*
 * Reads the files of a zipped feed through libzip. The constructor opens the archive once and
 * settles the inner folder; open() then looks up that prefix plus the name and returns a stream
 * that inflates while it is read. The streams read through the archive handle, which the
 * destructor discards, so they must be finished with before the FeedArchive goes. If the archive
 * could not be opened, each call of open() reports the stored reason.
 */
#include "FeedArchive.h"

#include <QFile>
#include <zip.h>

namespace gtfs {

namespace {

// One file of the archive as a stream, inflated as it is read.
class ArchiveEntry : public QIODevice {
public:
    // Takes over the file handle and closes it in the destructor.
    explicit ArchiveEntry(zip_file_t* file)
        : m_file(file)
    {
        // Only sets the base class's open mode; without it QIODevice refuses to read.
        QIODevice::open(QIODevice::ReadOnly);
    }
    // A copy would close the same handle a second time.
    ArchiveEntry(const ArchiveEntry&) = delete;
    ArchiveEntry& operator=(const ArchiveEntry&) = delete;
    ~ArchiveEntry() override
    {
        QIODevice::close();
        zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The result is 0 at the end and negative on failure; FeedTable tells the end of a file
        // from a broken one by this.
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (n < 0) setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file))));
        return n;
    }
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

private:
    zip_file_t* m_file;
};

} // namespace

FeedArchive::FeedArchive(QString path)
    : m_path(std::move(path))
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        // A failed zip_open leaves no handle to ask for a message, so the text is made from the
        // code alone.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        m_error = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return;
    }
    if (zip_name_locate(m_zip, "stops.txt", 0) >= 0) return;
    // Not at the top: the one folder that holds a stops.txt.
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    QString found;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw) continue;
        const QString name = QString::fromUtf8(raw);
        // Exactly one slash is accepted: "feed/stops.txt" counts, "a/b/stops.txt" does not.
        if (!name.endsWith(QStringLiteral("/stops.txt")) || name.count(u'/') != 1) continue;
        // sizeof includes the terminating zero, so nine characters are cut and "feed/" keeps its
        // slash.
        const QString prefix = name.chopped(int(sizeof("stops.txt")) - 1);
        if (!found.isEmpty() && found != prefix) return; // two candidates: neither is taken
        found = prefix;
    }
    m_prefix = found;
}

FeedArchive::~FeedArchive()
{
    // Nothing is ever changed in the archive, so it is discarded without writing.
    if (m_zip) zip_discard(m_zip);
}

QString FeedArchive::where() const
{
    return m_prefix.isEmpty() ? m_path : m_path + QStringLiteral(": ") + m_prefix;
}

std::unique_ptr<QIODevice> FeedArchive::open(const QString& name, QString& error) const
{
    error.clear();
    if (!m_zip) {
        error = m_error;
        return nullptr;
    }
    const zip_int64_t index = zip_name_locate(m_zip, (m_prefix + name).toUtf8().constData(), 0);
    // The error is still empty here, which tells the caller that the file is absent, not
    // unreadable.
    if (index < 0) return nullptr;
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        error = QString::fromUtf8(zip_strerror(m_zip));
        return nullptr;
    }
    return std::make_unique<ArchiveEntry>(file);
}

} // namespace gtfs
