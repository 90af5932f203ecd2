// The settings reader on arbitrary bytes: it never crashes, hangs or allocates beyond the
// input, and whatever it read writes back to a file that reads as the same settings.
#include "settings/SettingsCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const settingsfile::ReadResult first = settingsfile::read(input);

    bool lossy = false;
    const QByteArray written = settingsfile::write(first.image, &lossy);
    const settingsfile::ReadResult second = settingsfile::read(written);
    if (!second.complete) std::abort();
    if (!lossy && settingsfile::write(second.image) != written) std::abort();
    return 0;
}
