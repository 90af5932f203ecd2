#pragma once
// The announcement file of a route (<route>tp.csv): CP932 text, one announcement per line, three
// comma-separated fields speechText, stepFlag, chimeFlag.
//
// Reading follows the file's own rules: lines end in CR LF (a lone CR or LF also ends a line);
// blanks before a field are skipped; a text in double quotes may hold commas; a line end also
// ends a field, so a short line borrows fields from the next one and a long line gives more
// than one row. The two flags are whole numbers that fit 16 bits (an empty field is 0).

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

struct AnnouncementRow {
    QString speechText;
    qint16 stepFlag = 0;
    qint16 chimeFlag = 0;
    bool operator==(const AnnouncementRow&) const = default;
};

struct AnnouncementLoad {
    enum class Outcome {
        NotOpened, // the file could not be opened: nothing was read, the previous rows stand
        Failed, // reading stopped at row `pos`: the rows are filled as far as it came
        Ok,
    };
    Outcome outcome = Outcome::NotOpened;
    qint32 count = 0; // lines counted; rows holds this many
    qint32 pos = 0; // the last row begun (the failing one when Failed; may be count + 1)
    QList<AnnouncementRow> rows; // rows 1..count are rows[0..count-1]
};

// Reads an announcement file's bytes. Never fails on odd input: it reports Failed instead.
AnnouncementLoad parseAnnouncementFile(QByteArrayView bytes);
// Largest announcement file read. A route's file is a few kilobytes (one line per stop); every
// line takes a row in memory, so a huge file of line ends alone must not be taken in.
constexpr qint64 kMaxAnnouncementFileBytes = qint64 {1024} * 1024;

// Reads the file at path; NotOpened when it is missing, unreadable or larger than
// kMaxAnnouncementFileBytes.
AnnouncementLoad readAnnouncementFile(const QString& path);
// The path of folder + fileName. Where no file has exactly that name, a file in the folder whose
// name differs only in case stands for it ("12Tp.csv", as the options dialog writes the name, for
// "12tp.csv"), as on the case-blind file systems the data comes from. folder is empty (the current
// folder) or ends in a separator.
QString announcementFilePath(const QString& folder, const QString& fileName);
