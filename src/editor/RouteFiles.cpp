/*
 * Turns a route's fare file and announcement file into RouteData and back, and reads and writes
 * the fare CSV. Opening and saving both take their paths from pathsOf, so they address the same
 * pair of files. On opening, each file that is there goes through a reader that gives either its
 * rows or a message, and the first refusal ends the opening. Saving builds the bytes of both files
 * in memory before it hands them to one paired write.
 */
#include "editor/RouteFiles.h"

#include "editor/AnnouncementWriter.h"
#include "fare/FareFile.h"
#include "gtfs/FareCsv.h"
#include "platform/CheckedWrite.h"
#include "platform/Cp932.h"
#include "platform/FileErrors.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace routefiles {

namespace {

// U+FFFD is Unicode's replacement character. The readers below take it in a decoded text as the
// sign of bytes that were not valid Shift_JIS.
constexpr QChar kReplacement(0xFFFD);

QString routeName(int routeNumber)
{
    return QString::number(routeNumber);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// QFileInfo::exists follows a link and is false when its target is gone. Counting the link itself
// makes opening try the file and report it, instead of treating the route as a new one without
// files.
bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The fare file's records, or a message.
std::optional<std::vector<FareRow>> readFares(const QString& path, QString* message)
{
    const FareFileContents c = readFareRecords(path);
    const auto refuse = [&](const QString& why) {
        *message = QStringLiteral("運賃データ %1 を開けません。\n%2").arg(shown(path), why);
        return std::nullopt;
    };
    switch (c.result.outcome) {
    case FareFileOutcome::Loaded:
    case FareFileOutcome::Empty:
        break;
    case FareFileOutcome::ReadError:
    case FareFileOutcome::NotFound:
        return refuse(c.result.errorText);
    case FareFileOutcome::SectionTooLarge:
    case FareFileOutcome::TooManyRecords:
        return refuse(QStringLiteral(
            "先頭の停留所数 %1 は 0～301 の外です。運賃データ(*.hy3)ではないか、壊れています。")
                          .arg(c.result.count));
    }
    // The test includes 0, which means the file ended inside the count itself. A file of no bytes
    // reads as count 0 with the outcome Empty, and is refused here, while one of two zero bytes
    // passes as a route without stops.
    if (c.endedInRecord >= 0)
        return refuse(
            QStringLiteral("ファイルが第%1停留所の途中で切れています。壊れています。").arg(c.endedInRecord));
    // c.size is the number of bytes the reader consumed. Nothing ran short by this point, so a
    // longer file has data behind its last record. Three stops with empty names take 2 + 3 * 304 =
    // 914 bytes: the count, then for each a 2-byte name length and 302 bytes of ticket number and
    // fares.
    const qint64 size = QFileInfo(path).size();
    if (size != c.size)
        return refuse(QStringLiteral(
            "%1停留所の後ろに %2 バイトの余分なデータがあります。運賃データ(*.hy3)ではないか、壊れています。")
                          .arg(c.records.size())
                          .arg(size - c.size));
    for (std::size_t i = 0; i < c.records.size(); ++i) {
        if (c.records[i].stopName.contains(kReplacement))
            return refuse(QStringLiteral("第%1停留所の名前が Shift_JIS として読めません。").arg(i + 1));
    }
    return c.records;
}

std::optional<QList<AnnouncementRow>> readLines(const QString& path, QString* message)
{
    const auto refuse = [&](const QString& why) {
        *message = QStringLiteral("放送データ %1 を開けません。\n%2").arg(shown(path), why);
        return std::nullopt;
    };
    QFile file(path);
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) return refuse(opened.errorText);
    if (file.size() > kMaxAnnouncementFileBytes)
        return refuse(QStringLiteral("%1 バイトあり、放送データとしては大きすぎます。").arg(file.size()));
    // The read has its own bound besides the size check above, so a file that grows in between
    // still cannot fill the memory.
    const QByteArray bytes = file.read(kMaxAnnouncementFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return refuse(fileerrors::inJapanese(file.errorString()));
    const AnnouncementLoad load = parseAnnouncementFile(bytes);
    if (load.outcome != AnnouncementLoad::Outcome::Ok)
        return refuse(
            QStringLiteral("第%1行が「放送文,送りフラグ,チャイムフラグ」の形ではありません。").arg(load.pos));
    // Every line is a row, as the board counts them: a blank line gives an empty row at the end.
    const QList<AnnouncementRow>& rows = load.rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).speechText.contains(kReplacement))
            return refuse(QStringLiteral("第%1行の放送文が Shift_JIS として読めません。").arg(i + 1));
    }
    return rows;
}

} // namespace

Paths pathsOf(const Folders& folders, int routeNumber)
{
    return existing(folders, routeName(routeNumber));
}

Opened open(const Folders& folders, int routeNumber)
{
    Opened result;
    const Paths paths = pathsOf(folders, routeNumber);
    const QString& fares = paths.fares;
    const QString& lines = paths.announcements;
    result.fareFileFound = exists(fares);
    result.announcementFileFound = exists(lines);
    if (result.fareFileFound) {
        std::optional<std::vector<FareRow>> stops = readFares(fares, &result.message);
        if (!stops) return result;
        result.data.stops = std::move(*stops);
    }
    if (result.announcementFileFound) {
        // When this file is refused, result.data already holds the stops of the fare file. The
        // data therefore counts only when ok is true.
        std::optional<QList<AnnouncementRow>> rows = readLines(lines, &result.message);
        if (!rows) return result;
        result.data.lines = std::move(*rows);
    }
    result.ok = true;
    return result;
}

Saved save(const Folders& folders, int routeNumber, const RouteData& data)
{
    Saved result;
    // readFareFile answers a count of 0 with Empty rather than Loaded, so a route without stops
    // would be written in a form it does not load.
    if (data.stops.empty()) {
        result.message = QStringLiteral("停留所がありません。停留所を1つ以上入れてから保存してください。");
        return result;
    }
    int bad = -1;
    const QByteArray fareBytes = fareFileBytes(data.stops, &bad);
    // Even a file without records has the two bytes of its count, so no bytes means a refusal. bad
    // tells the reasons apart: the 0-based index of a name that cannot be written, or still -1 for
    // too many stops.
    if (fareBytes.isEmpty()) {
        result.message = bad >= 0
            ? QStringLiteral("第%1停留所の名前「%2」は Shift_JIS で書けないか、長すぎます。")
                  .arg(bad + 1)
                  .arg(data.stops[std::size_t(bad)].stopName)
            : QStringLiteral("停留所は301までです。");
        return result;
    }
    QString why;
    const std::optional<QByteArray> lineBytes = announcementwriter::fileBytes(data.lines, &bad, &why);
    if (!lineBytes) {
        result.message = QStringLiteral("放送データの第%1行は書けません: %2").arg(bad + 1).arg(why);
        return result;
    }

    const Paths paths = pathsOf(folders, routeNumber);
    // An empty list is still written over an existing file, because otherwise the lines deleted in
    // the editor would stay on disk and come back at the next opening.
    const bool writeLines = !data.lines.isEmpty() || exists(paths.announcements);
    // Both or neither (the checked write): a failure keeps both old files.
    const checkedwrite::Failure failure
        = write(paths, fareBytes, writeLines ? lineBytes : std::optional<QByteArray>());
    if (failure.failed()) {
        result.message = QStringLiteral("%1 を保存できません: %2\n元のファイルはそのままです。")
                             .arg(shown(failure.path), failure.why);
        return result;
    }
    result.ok = true;
    return result;
}

// message must point to a string, as it is written without a null check. It is set only on
// failure, so read it only after nullopt.
std::optional<std::vector<FareRow>> importCsv(const QString& path, QString* message)
{
    QFile file(path);
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        *message = QStringLiteral("%1 を開けません: %2").arg(shown(path), opened.errorText);
        return std::nullopt;
    }
    // A fare CSV of 301 rows of 150 fares is well under a megabyte.
    constexpr qint64 kMaxCsvBytes = qint64 {8} * 1024 * 1024;
    if (file.size() > kMaxCsvBytes) {
        *message = QStringLiteral("%1 は運賃 CSV としては大きすぎます。").arg(shown(path));
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxCsvBytes + 1);
    farecsv::InputError error;
    std::optional<std::vector<FareRow>> stops = farecsv::fromCsv(bytes, error);
    // The column goes into the message only when it is above 0; otherwise the row alone is named.
    if (!stops) {
        *message = QStringLiteral("%1 は運賃 CSV として読めません（%2行目%3）。\n%4")
                       .arg(shown(path))
                       .arg(error.line)
                       .arg(error.column > 0 ? QStringLiteral("・%1列目").arg(error.column) : QString())
                       .arg(error.message);
    }
    return stops;
}

bool exportCsv(const QString& path, const std::vector<FareRow>& stops, QString* message)
{
    const QByteArray bytes = farecsv::toCsv(stops);
    const QString why = checkedwrite::writeFile(path, bytes);
    // writeFile answers with the reason for a failure, so an empty text is the success case.
    if (!why.isEmpty()) {
        *message = QStringLiteral("%1 を書き出せません: %2").arg(shown(path), why);
        return false;
    }
    return true;
}

} // namespace routefiles
