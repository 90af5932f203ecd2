// Any bytes as a view file: settings within their ranges, never a crash; what it gives is
// written by the program's own writer and reads back as itself with no bad line.
#include "ride/ExhibitSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int badLine = -1;
    const ExhibitSettings s
        = exhibit::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &badLine);
    if (badLine < 0) std::abort();
    if (!std::isfinite(s.scale) || s.scale < ExhibitSettings::kMinScale
        || s.scale > ExhibitSettings::kMaxScale)
        std::abort();
    if (s.dwellMs < ExhibitSettings::kMinDwellMs || s.dwellMs > ExhibitSettings::kMaxDwellMs) std::abort();
    int again = -1;
    if (exhibit::parse(exhibit::format(s), &again) != s || again != 0) std::abort();
    return 0;
}
