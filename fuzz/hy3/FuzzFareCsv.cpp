// Any bytes as a fare CSV: a table or a located error, never a crash; a table written as CSV
// reads back as itself.
#include "gtfs/FareCsv.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    farecsv::InputError error;
    const auto rows
        = farecsv::fromCsv(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), error);
    if (!rows) {
        if (error.message.isEmpty()) std::abort();
        return 0;
    }
    if (rows->empty() || rows->size() > std::size_t(FareTable::kRows)) std::abort();
    // The CSV of a table keeps the header at 12 positions or more; the fares themselves survive.
    farecsv::InputError again;
    const auto back = farecsv::fromCsv(farecsv::toCsv(*rows), again);
    if (!back || *back != *rows) std::abort();
    return 0;
}
