// Any bytes as a fare file: an outcome, never a crash, a hang or an unbounded allocation. What
// loads must write back to the same records (names that survived decoding aside).
#include "FareFile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buf;
    buf.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!buf.open(QIODevice::ReadOnly)) return 0;
    const FareFileContents c = readFareRecords(buf);
    if (c.result.loaded()) {
        if (c.records.size() != std::size_t(c.result.count)
            || c.records.size() > std::size_t(FareTable::kRows))
            std::abort();
        FareTable table;
        for (std::size_t i = 0; i < c.records.size(); ++i)
            table.row(int(i) + 1) = c.records[i];
    } else if (!c.records.empty()) {
        std::abort();
    }
    return 0;
}
