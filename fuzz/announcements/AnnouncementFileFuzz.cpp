// Announcement file reader on arbitrary bytes: no crash, no hang, memory bounded by the input,
// and the result always consistent.
#include "sound/AnnouncementFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const AnnouncementLoad load = parseAnnouncementFile(bytes);
    if (load.rows.size() != load.count || load.count > qint32(size) || load.pos < 0
        || load.pos > load.count + 1)
        std::abort();
    if (load.outcome == AnnouncementLoad::Outcome::NotOpened) std::abort();
    return 0;
}
