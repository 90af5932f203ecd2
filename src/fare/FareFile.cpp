/*
 * Reads and writes the binary fare file: a little-endian 16-bit record count, then for each record
 * a 16-bit name length, the name in CP932, the ticket number and 150 fares. A file that is cut
 * short is not an error to the readers: what is missing counts as zero or as a shorter name.
 * readFareRecords also reports where the bytes ran out, so that a stricter caller can refuse the
 * file. readFareFile ignores this and fills a FareTable once the count fits the wanted section.
 * Writing builds the whole file in memory first.
 */
#include "fare/FareFile.h"

#include "fare/RouteFilePair.h"

#include "platform/CheckedWrite.h"
#include "platform/Cp932.h"
#include "platform/FileErrors.h"
#include "platform/FileNames.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <optional>

namespace {

constexpr int kFixedPart = 2 + 2 * FareRow::kFares; // ticket number and 150 fares

// Where a read ran out of bytes, for the tools; the reader itself carries on with zeros.
struct ReadState {
    int record = 0; // the record being read, 0 while reading N
    // -1 as long as nothing ran short, otherwise the first record that did, counted from 1, or 0
    // for the count.
    int endedInRecord = -1;
    // Counts the bytes really read, without the zeros filled in for missing ones.
    qint64 offset = 0;
};

// Reads up to size bytes; the bytes the device does not have stay zero. false on a device
// error (not on a short read).
bool readZeroFilled(QIODevice& dev, char* out, qint64 size, ReadState* state = nullptr)
{
    std::memset(out, 0, std::size_t(size));
    qint64 got = 0;
    while (got < size) {
        // A device may deliver less than was asked for, so reading goes on until the buffer is
        // full or a read returns 0.
        const qint64 n = dev.read(out + got, size - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    if (state) {
        state->offset += got;
        // Only the first shortage is kept. The records after it run short as well and would
        // otherwise overwrite the place where the file ended.
        if (got < size && state->endedInRecord < 0) state->endedInRecord = state->record;
    }
    return true;
}

qint16 le16(const char* p)
{
    return qFromLittleEndian<qint16>(p);
}

FareFileResult readError(const QIODevice& dev)
{
    return {FareFileOutcome::ReadError, 0, fileerrors::inJapanese(dev.errorString())};
}

// N, or an error outcome.
bool readCount(QIODevice& dev, qint16& n, FareFileResult& error, ReadState* state = nullptr)
{
    char buf[2];
    if (!readZeroFilled(dev, buf, 2, state)) {
        error = readError(dev);
        return false;
    }
    n = le16(buf);
    return true;
}

// Outcome for an N that cannot be loaded whatever the section (0, negative or above 301).
bool countUsable(qint16 n, FareFileResult& error)
{
    if (n == 0) {
        error = {FareFileOutcome::Empty, n, {}};
        return false;
    }
    // A negative count has no outcome of its own and shares SectionTooLarge. The count travels in
    // the result, so a caller can still name it.
    if (n < 0) {
        error = {FareFileOutcome::SectionTooLarge, n, {}};
        return false;
    }
    if (n > FareTable::kRows) {
        error = {FareFileOutcome::TooManyRecords, n, cellErrorText(CellError::Subscript)};
        return false;
    }
    return true;
}

bool readRecords(
    QIODevice& dev, qint16 n, std::vector<FareRow>& out, FareFileResult& error, ReadState* state = nullptr)
{
    out.clear();
    // n must have passed countUsable, as it has in both callers: a negative count would turn into
    // a huge size here.
    out.resize(std::size_t(n));
    QByteArray name;
    char fixed[kFixedPart];
    for (FareRow& row : out) {
        if (state) ++state->record;
        char len[2];
        if (!readZeroFilled(dev, len, 2, state)) {
            error = readError(dev);
            return false;
        }
        // The length is unsigned, so 0x8000 and above mean a long name and not a negative size. At
        // most 65535 bytes are allocated, whatever the file says.
        const quint16 l = qFromLittleEndian<quint16>(len);
        name.resize(l);
        qint64 got = 0;
        while (got < l) {
            const qint64 r = dev.read(name.data() + got, l - got);
            if (r < 0) {
                error = readError(dev);
                return false;
            }
            if (r == 0) break;
            got += r;
        }
        if (state) {
            state->offset += got;
            if (got < l && state->endedInRecord < 0) state->endedInRecord = state->record;
        }
        // Only the bytes that were read are decoded. After a short read the rest of the buffer
        // does not come from this record.
        row.stopName = cp932::decode(QByteArrayView(name.constData(), got));
        if (!readZeroFilled(dev, fixed, kFixedPart, state)) {
            error = readError(dev);
            return false;
        }
        row.ticketNumber = le16(fixed);
        // The ticket number fills bytes 0 and 1, so fares[0] starts at byte 2 and fares[149] at
        // byte 300.
        for (std::size_t k = 0; k < row.fares.size(); ++k)
            row.fares[k] = le16(fixed + 2 + 2 * k);
    }
    return true;
}

// Opens path for reading without ever creating it: NotFound for a missing file in an existing
// folder, ReadError with the system's description for any other failure.
bool openExisting(QFile& file, FareFileResult& error)
{
    const QFileInfo info(file.fileName());
    // A link whose target is gone and a file in a missing folder both go on to the open below, so
    // they end as ReadError with its text and not as NotFound.
    if (!info.exists() && !info.isSymLink() && info.absoluteDir().exists()) {
        error = {FareFileOutcome::NotFound, 0, {}};
        return false;
    }
    if (info.isDir()) {
        error = {FareFileOutcome::ReadError, 0, fileerrors::textOf(EISDIR)};
        return false;
    }
    // A pipe, device or socket in the file's place is "not a file", and opening never waits on
    // one.
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        error = {FareFileOutcome::ReadError, 0, opened.errorText};
        return false;
    }
    return true;
}

} // namespace

QString fareFileMessage(const FareFileResult& result)
{
    switch (result.outcome) {
    case FareFileOutcome::Loaded:
        return {};
    case FareFileOutcome::NotFound:
        return QStringLiteral("指定した系統のデータがありません...");
    case FareFileOutcome::Empty:
        return QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
    case FareFileOutcome::SectionTooLarge:
        return QStringLiteral(
            "指定した区間はデータの数よりも多いです...\r\n  解決法：正しい区間を入力して下さい.");
    case FareFileOutcome::TooManyRecords:
    case FareFileOutcome::ReadError:
        return result.errorText;
    }
    return {};
}

QString fareFilePath(const QString& folder, const QString& routeName)
{
    return pathIgnoringCase(folder, routefiles::fareFileName(routeName));
}

FareFileResult readFareFile(const QString& folder, const QString& routeName, int section, FareTable& table)
{
    const QString path = fareFilePath(folder, routeName);
    FareFileResult result;
    {
        // The existence check of its own, closed again before the real read.
        QFile probe(path);
        if (!openExisting(probe, result)) return result;
    }
    QFile file(path);
    if (!openExisting(file, result)) return result;
    qint16 n = 0;
    if (!readCount(file, n, result)) return result;
    // The order of these tests decides the outcome. A count of 0 is Empty whatever the section,
    // and a section beyond the data is reported before the limit of 301 is looked at. With n = 5,
    // section 4 passes and section 5 gives SectionTooLarge.
    if (n == 0) return {FareFileOutcome::Empty, n, {}};
    if (int(n) - 1 < section) return {FareFileOutcome::SectionTooLarge, n, {}};
    if (!countUsable(n, result)) return result;
    std::vector<FareRow> records;
    if (!readRecords(file, n, records, result)) return result;
    file.close();

    // The table is first touched here, after all records have been read, so a failure above leaves
    // its old fares in place. Its rows count from 1, hence e + 1.
    table.clear();
    for (std::size_t e = 0; e < records.size(); ++e)
        table.row(int(e) + 1) = std::move(records[e]);
    return {FareFileOutcome::Loaded, n, {}};
}

FareFileContents readFareRecords(QIODevice& device)
{
    FareFileContents c;
    ReadState state;
    qint16 n = 0;
    const bool counted = readCount(device, n, c.result, &state);
    // The end position is copied before the count is judged, so callers get it for an empty or
    // refused count too. It is copied again after the records, because state has moved on by then.
    c.endedInRecord = state.endedInRecord;
    c.size = state.offset;
    if (!counted || !countUsable(n, c.result)) return c;
    const bool read = readRecords(device, n, c.records, c.result, &state);
    c.endedInRecord = state.endedInRecord;
    c.size = state.offset;
    if (!read) {
        // A device error discards the records read so far, whereas a file that merely ends early
        // keeps them, filled up with zeros.
        c.records.clear();
        return c;
    }
    c.result = {FareFileOutcome::Loaded, n, {}};
    return c;
}

FareFileContents readFareRecords(const QString& path)
{
    QFile file(path);
    FareFileContents c;
    if (!openExisting(file, c.result)) return c;
    return readFareRecords(file);
}

// Meant for a name that fareFileBytes has refused: whatever can be encoded is reported as too long
// without comparing the length again. record counts from 1.
QString unwritableNameText(int record, const QString& name)
{
    const std::optional<QByteArray> bytes = cp932::encode(name);
    if (!bytes) return QStringLiteral("record %1: the name has no CP932 form").arg(record);
    return QStringLiteral("record %1: the name is too long: %2 bytes in Shift_JIS, at most %3")
        .arg(record)
        .arg(bytes->size())
        .arg(kMaxStopNameBytes);
}

QByteArray fareFileBytes(const std::vector<FareRow>& records, int* badRecord)
{
    if (badRecord) *badRecord = -1;
    if (records.size() > std::size_t(FareTable::kRows)) return {};
    QByteArray out;
    // The 16 is only an allowance per name that saves reallocations; longer names let the array
    // grow. Ten stops reserve 2 + 10 * 320 = 3202 bytes.
    out.reserve(2 + qsizetype(records.size()) * (2 + kFixedPart + 16));
    char buf[2];
    auto put16 = [&](qint16 v) {
        qToLittleEndian(v, buf);
        out.append(buf, 2);
    };
    put16(qint16(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const FareRow& r = records[i];
        const std::optional<QByteArray> name = cp932::encode(r.stopName);
        // The length limit has to stay within 65535, because the size is narrowed to 16 bits
        // below.
        if (!name || name->size() > kMaxStopNameBytes) {
            if (badRecord) *badRecord = int(i);
            return {};
        }
        qToLittleEndian(quint16(name->size()), buf);
        out.append(buf, 2);
        out.append(*name);
        put16(r.ticketNumber);
        for (qint16 v : r.fares)
            put16(v);
    }
    return out;
}

bool writeFareFile(const QString& path, const std::vector<FareRow>& records, QString* error)
{
    int bad = -1;
    // All records are encoded before path is touched, so a refused name or too many records leave
    // an existing file as it was.
    const QByteArray bytes = fareFileBytes(records, &bad);
    if (bytes.isEmpty()) {
        if (error) {
            *error = bad >= 0 ? unwritableNameText(bad + 1, records[std::size_t(bad)].stopName)
                              : QStringLiteral("more than %1 records").arg(FareTable::kRows);
        }
        return false;
    }
    const QString why = checkedwrite::writeFile(path, bytes);
    if (!why.isEmpty()) {
        if (error) *error = why;
        return false;
    }
    return true;
}
