#pragma once
// The fare-data file (*.hy3): a signed 16-bit record count N, then N records of
// name length L (unsigned 16-bit), L bytes of CP932 name, ticket number (signed 16-bit) and 150
// fares (signed 16-bit each); little-endian, no header, no padding. Bytes behind the N-th record
// are never read.
//
// A file that ends early is read as far as it goes: the missing bytes count as zero, so a cut
// name keeps the bytes that are there, and a cut or missing record has an empty name and zero
// numbers. A file too short to hold N reads N as zero (Empty).

#include "fare/FareTable.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

enum class FareFileOutcome { NotFound, Empty, SectionTooLarge, TooManyRecords, ReadError, Loaded };

struct FareFileResult {
    FareFileOutcome outcome = FareFileOutcome::NotFound;
    qint16 count = 0; // N as read (the record count for Loaded)
    QString errorText; // ReadError: the system's description; TooManyRecords: our own text

    bool loaded() const { return outcome == FareFileOutcome::Loaded; }
};

// The message route setting shows for an outcome that is not Loaded (empty for Loaded).
QString fareFileMessage(const FareFileResult& result);

// The file's path: folder (ending in a separator, or empty) + routeName + ".hy3", the name
// matched in any case where no file has exactly that name ("12.HY3" from a Windows machine).
QString fareFilePath(const QString& folder, const QString& routeName);

// Reads the fare file of a route for section s (1..300), as route setting does. Only Loaded
// changes the table; the file is closed on every path and a missing file is never created.
FareFileResult readFareFile(const QString& folder, const QString& routeName, int section, FareTable& table);

// The records of a fare file, whatever the section: for tools and tests. N below 0 or above 301
// is reported (outcome TooManyRecords for N > 301, SectionTooLarge for N < 0, Empty for 0);
// Loaded carries the N records.
struct FareFileContents {
    FareFileResult result;
    std::vector<FareRow> records;
    // Where the file ended before its last record: the 1-based record (0: inside N) and the
    // file size; endedInRecord is -1 for a complete file.
    int endedInRecord = -1;
    qint64 size = 0;
};
FareFileContents readFareRecords(const QString& path);

// The same from an open device (bounded reads; never allocates more than one record's name).
FareFileContents readFareRecords(QIODevice& device);

// The most bytes a stop name may have in the file (its count is 16 bits).
constexpr qsizetype kMaxStopNameBytes = 0xFFFF;

// The message for a record whose name cannot be written: it has no CP932 form, or its CP932
// form is longer than kMaxStopNameBytes. record is 1-based.
QString unwritableNameText(int record, const QString& name);

// The bytes of a fare file holding records (at most 301). Names must have a CP932 form of at
// most kMaxStopNameBytes bytes: the index of the first record whose name has none is returned
// in *badRecord (0-based) and the result is empty.
QByteArray fareFileBytes(const std::vector<FareRow>& records, int* badRecord = nullptr);

// Writes a fare file through the checked write (checkedwrite::writeFile): a failed write keeps
// the old file, and a pipe, device or folder under the name is refused. false with *error
// (Japanese) on failure.
bool writeFareFile(const QString& path, const std::vector<FareRow>& records, QString* error);
