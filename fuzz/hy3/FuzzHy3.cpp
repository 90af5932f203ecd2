// Any bytes as a fare file: an outcome, never a crash, a hang or an unbounded allocation. What
// loads is written back through the program's writer into memory and must read back as the
// same records (a name that did not decode is refused by the writer instead).
#include "fare/FareFile.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buf;
    buf.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!buf.open(QIODevice::ReadOnly)) return 0;
    const FareFileContents c = readFareRecords(buf);
    if (!c.result.loaded()) {
        if (!c.records.empty()) std::abort();
        return 0;
    }
    if (c.records.size() != std::size_t(c.result.count) || c.records.size() > std::size_t(FareTable::kRows))
        std::abort();
    FareTable table;
    for (std::size_t i = 0; i < c.records.size(); ++i)
        table.row(int(i) + 1) = c.records[i];
    // Written back by the program's own writer (the bytes writeFareFile puts on disk) into
    // memory and read again: the same records. A name whose bytes did not decode cannot be
    // written; the writer says so and writes nothing.
    int bad = -1;
    const QByteArray written = fareFileBytes(c.records, &bad);
    if (written.isEmpty()) {
        if (bad < 0 || bad >= int(c.records.size())) std::abort();
        return 0;
    }
    QBuffer again;
    again.setData(written);
    if (!again.open(QIODevice::ReadOnly)) std::abort();
    const FareFileContents back = readFareRecords(again);
    if (!back.result.loaded() || back.records != c.records) std::abort();
    return 0;
}
