/*
 * Opens a zip archive from a path or a device and hands out its files as read-only streams. A
 * constructor passes the device to openArchive, which wraps it in a DeviceSource for libzip, opens
 * the archive and looks for the folder that holds stops.txt. A failure on the way leaves m_zip
 * null and its reason in m_error, which open then returns for any name. All libzip calls go
 * through the function table that libzip() fills once, so its error must be checked before the
 * first of them.
 */
#include "gtfs/FeedArchive.h"

#include "platform/PluginLoad.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <zip.h>

#include <mutex>

namespace gtfs {

namespace {

// libzip's functions, resolved in libzip.so.4 at the first archive opened (so the library, and
// the crypto and compression libraries it brings, are not loaded at start-up). zip.h gives their
// types only.
#define FB_ZIP_FUNCTIONS(F)                                                                                  \
    F(zip_error_init)                                                                                        \
    F(zip_error_init_with_code)                                                                              \
    F(zip_error_fini)                                                                                        \
    F(zip_error_set)                                                                                         \
    F(zip_error_strerror)                                                                                    \
    F(zip_error_to_data)                                                                                     \
    F(zip_stat_init)                                                                                         \
    F(zip_source_seek_compute_offset)                                                                        \
    F(zip_source_make_command_bitmap)                                                                        \
    F(zip_source_function_create)                                                                            \
    F(zip_source_free)                                                                                       \
    F(zip_open_from_source)                                                                                  \
    F(zip_discard)                                                                                           \
    F(zip_strerror)                                                                                          \
    F(zip_name_locate)                                                                                       \
    F(zip_get_num_entries)                                                                                   \
    F(zip_get_name)                                                                                          \
    F(zip_fopen_index)                                                                                       \
    F(zip_fread)                                                                                             \
    F(zip_fclose)                                                                                            \
    F(zip_file_get_error)

struct ZipApi {
    FB_ZIP_FUNCTIONS(FB_SYSTEM_FUNCTION)
    // Empty once every function is there; else why not (Japanese), and no archive is opened.
    QString error;
};

// call_once lets several threads ask for the table at once: one fills it and the others wait. A
// failed load is not tried again, since its error stays in the table.
const ZipApi& libzip()
{
    static ZipApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        const pluginload::SystemLibrary library {QStringLiteral("zip"), QStringLiteral("4")};
        QString why;
        FB_ZIP_FUNCTIONS(FB_SYSTEM_RESOLVE)
        api.error = why;
    });
    return api;
}

// One file of the archive as a stream, inflated as it is read.
class ArchiveEntry : public QIODevice {
public:
    // Takes over the open zip_file_t and closes it in the destructor, which is why copying is
    // ruled out. The data comes from the archive's handle, so the FeedArchive must stay alive
    // while the stream is read.
    explicit ArchiveEntry(zip_file_t* file)
        : m_file(file)
    {
        QIODevice::open(QIODevice::ReadOnly);
    }
    ArchiveEntry(const ArchiveEntry&) = delete;
    ArchiveEntry& operator=(const ArchiveEntry&) = delete;
    ~ArchiveEntry() override
    {
        QIODevice::close();
        libzip().zip_fclose(m_file);
    }
    // Callers can only read forward; there is no size to ask for and no seeking.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const zip_int64_t n = libzip().zip_fread(m_file, data, zip_uint64_t(maxSize));
        // The negative count is passed on as it is, since QIODevice takes -1 as a read error; only
        // the text is added here.
        if (n < 0)
            setErrorString(
                QString::fromUtf8(libzip().zip_error_strerror(libzip().zip_file_get_error(m_file))));
        return n;
    }
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

private:
    zip_file_t* m_file;
};

// The archive's bytes for libzip, read from a device (an open regular file or a buffer). libzip
// owns it once the archive is open and frees it with the archive.
class DeviceSource {
public:
    explicit DeviceSource(std::unique_ptr<QIODevice> device)
        : m_device(std::move(device))
    {
        libzip().zip_error_init(&m_error);
    }
    DeviceSource(const DeviceSource&) = delete;
    DeviceSource& operator=(const DeviceSource&) = delete;
    ~DeviceSource() { libzip().zip_error_fini(&m_error); }

    // libzip calls back through a plain function pointer, so the object comes along as the user
    // pointer given to zip_source_function_create.
    static zip_int64_t callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<DeviceSource*>(self)->handle(data, length, command);
    }

private:
    // Answers libzip's requests against the device. The device's own position is the only read
    // position kept, so nothing else may read or move the device while the archive is open.
    // Failures are stored in m_error and fetched by libzip with ZIP_SOURCE_ERROR.
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // libzip may open the source more than once, and each time reading has to start at the
            // first byte.
            return m_device->seek(0) ? 0 : fail(ZIP_ER_SEEK);
        case ZIP_SOURCE_READ: {
            const qint64 n = m_device->read(static_cast<char*>(data), qint64(length));
            return n < 0 ? fail(ZIP_ER_READ) : n;
        }
        case ZIP_SOURCE_CLOSE:
            // The device stays open, because the source can be opened again; it goes away with
            // this object.
            return 0;
        case ZIP_SOURCE_STAT: {
            // As ZIP_SOURCE_GET_ARGS, which calls zip_error_set by its own name.
            if (length < sizeof(zip_stat_t)) return fail(ZIP_ER_INVAL);
            auto* st = static_cast<zip_stat_t*>(data);
            libzip().zip_stat_init(st);
            // Only the size is known, and the valid flag tells libzip that it alone may be relied
            // on.
            st->size = zip_uint64_t(m_device->size());
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return libzip().zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            // The object must have been made with new, and no member may be touched after this
            // line.
            delete this;
            return 0;
        case ZIP_SOURCE_SEEK: {
            // The helper turns an offset from the start, the current position or the end into an
            // absolute position, and refuses one outside the data. It writes its own error to
            // m_error, so -1 is returned here without fail, which would overwrite it.
            const zip_int64_t at = libzip().zip_source_seek_compute_offset(
                zip_uint64_t(m_device->pos()), zip_uint64_t(m_device->size()), data, length, &m_error);
            if (at < 0) return -1;
            return m_device->seek(at) ? 0 : fail(ZIP_ER_SEEK);
        }
        case ZIP_SOURCE_TELL:
            return zip_int64_t(m_device->pos());
        case ZIP_SOURCE_SUPPORTS:
            // The list ends at -1. It names no write commands, which makes the source read-only
            // for libzip.
            return libzip().zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                ZIP_SOURCE_SUPPORTS, -1);
        default:
            return fail(ZIP_ER_OPNOTSUPP);
        }
    }
    // Returns -1 so that a case can store the error and leave in one expression.
    zip_int64_t fail(int code)
    {
        libzip().zip_error_set(&m_error, code, 0);
        return -1;
    }

    std::unique_ptr<QIODevice> m_device;
    zip_error_t m_error;
};

QString zipErrorText(zip_error_t* e)
{
    return QString::fromUtf8(libzip().zip_error_strerror(e));
}

} // namespace

// The file is opened through regularfile so that a pipe, device or folder is turned away with a
// message of its own. The constructor does not throw on failure; the caller learns of it from
// open.
FeedArchive::FeedArchive(QString path)
    : m_path(std::move(path))
{
    auto file = std::make_unique<QFile>(m_path);
    const regularfile::OpenResult opened = regularfile::openForReading(*file);
    if (opened.outcome == regularfile::Opened::NotAFile) {
        m_error = QStringLiteral("not a regular file (a pipe, a device or a folder)");
        return;
    }
    if (opened.outcome != regularfile::Opened::Yes) {
        m_error = opened.errorText;
        return;
    }
    openArchive(std::move(file));
}

FeedArchive::FeedArchive(std::unique_ptr<QIODevice> device, QString path)
    : m_path(std::move(path))
{
    openArchive(std::move(device));
}

// Takes over the device, which must not be null. Each early return releases what was made up to
// that point, and ownership of the source moves twice: from this function to src, then from src to
// the archive.
void FeedArchive::openArchive(std::unique_ptr<QIODevice> device)
{
    if (!libzip().error.isEmpty()) {
        m_error = libzip().error;
        return;
    }
    zip_error_t e;
    if (device->size() == 0) {
        // libzip takes an empty source for a new, empty archive; an empty file is no archive.
        libzip().zip_error_init_with_code(&e, ZIP_ER_NOZIP);
        m_error = zipErrorText(&e);
        libzip().zip_error_fini(&e);
        return;
    }
    libzip().zip_error_init(&e);
    auto* source = new DeviceSource(std::move(device));
    zip_source_t* src = libzip().zip_source_function_create(&DeviceSource::callback, source, &e);
    if (!src) {
        // No libzip source exists yet, so nothing else would free the object and the device inside
        // it.
        delete source;
        m_error = zipErrorText(&e);
        libzip().zip_error_fini(&e);
        return;
    }
    // From here on libzip frees source with src.
    m_zip = libzip().zip_open_from_source(src, ZIP_RDONLY, &e);
    if (!m_zip) {
        // A failed open leaves src with the caller. Freeing it sends ZIP_SOURCE_FREE, which
        // deletes the DeviceSource, so a delete here as well would free it twice.
        libzip().zip_source_free(src);
        m_error = zipErrorText(&e);
        libzip().zip_error_fini(&e);
        return;
    }
    libzip().zip_error_fini(&e);
    findInnerFolder();
}

// Some archives hold their files inside a folder. The prefix found here, such as "feed/", is put
// before each name in open; it stays empty when stops.txt is at the top, is missing or appears in
// more than one folder.
void FeedArchive::findInnerFolder()
{
    if (libzip().zip_name_locate(m_zip, "stops.txt", 0) >= 0) return;
    // Not at the top: the one folder that holds a stops.txt.
    const zip_int64_t n = libzip().zip_get_num_entries(m_zip, 0);
    QString found;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = libzip().zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw) continue;
        const QString name = QString::fromUtf8(raw);
        // Exactly one slash means one folder deep: "feed/stops.txt" is taken, "a/b/stops.txt" is
        // not.
        if (!name.endsWith(QStringLiteral("/stops.txt")) || name.count(u'/') != 1) continue;
        // sizeof counts the closing NUL, so 9 characters are cut and "feed/stops.txt" leaves
        // "feed/" with its slash.
        const QString prefix = name.chopped(int(sizeof("stops.txt")) - 1);
        if (!found.isEmpty() && found != prefix) return; // two candidates: neither is taken
        found = prefix;
    }
    m_prefix = found;
}

FeedArchive::~FeedArchive()
{
    // Discarding closes the archive without writing anything, and it frees the source together
    // with the device.
    if (m_zip) libzip().zip_discard(m_zip);
}

QString FeedArchive::where() const
{
    return m_prefix.isEmpty() ? m_path : m_path + QStringLiteral(": ") + m_prefix;
}

// A null result has two meanings, told apart by error: empty when the archive has no such file,
// filled when the archive or the file could not be opened. Callers can therefore treat an optional
// file as absent without hiding a real failure.
std::unique_ptr<QIODevice> FeedArchive::open(const QString& name, QString& error) const
{
    error.clear();
    if (!m_zip) {
        error = m_error;
        return nullptr;
    }
    // The lookup is for the full name with the prefix and is case-sensitive, so "Stops.txt" does
    // not answer to "stops.txt".
    const zip_int64_t index = libzip().zip_name_locate(m_zip, (m_prefix + name).toUtf8().constData(), 0);
    if (index < 0) return nullptr;
    zip_file_t* file = libzip().zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        error = QString::fromUtf8(libzip().zip_strerror(m_zip));
        return nullptr;
    }
    return std::make_unique<ArchiveEntry>(file);
}

} // namespace gtfs
