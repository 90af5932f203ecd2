// faredata: inspect, build and check fare-data files (*.hy3) for the people who prepare them.
//
//   faredata dump FILE.hy3                 the table as UTF-8 CSV on standard output
//   faredata build FILE.csv -o FILE.hy3    a fare file from such a CSV
//   faredata check FOLDER ROUTE SECTION    read a route's file as route setting does
//   faredata reading TEXT | FILE.csv [--folder DIR]   the kana that speech will say
//   faredata -h | --help                   the usage on standard output
//
// Exit status: 0 done (check: Loaded), 1 check found another outcome, 2 bad input or usage.

#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "gtfs/FareCsv.h"
#include "gtfs/Gtfs.h"
#include "platform/RegularFile.h"
#include "tools/faredata/GtfsCommand.h"
#include "tools/faredata/ReadingCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

// Reaches the gtfs and reading commands as the return value of fail, so they need no constant of
// their own.
constexpr int kBadInput = 2;

// Adds no newline; callers include it in the bytes. The length is passed explicitly, so a zero
// byte would not cut the output short.
void out(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

int fail(const QString& line)
{
    const QByteArray b = (QStringLiteral("faredata: ") + line + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stderr);
    return kBadInput;
}

QString usageText()
{
    return QStringLiteral(
        "usage: faredata dump FILE.hy3 | build FILE.csv -o FILE.hy3 | check FOLDER ROUTE SECTION"
        " | gtfs FEED routes | gtfs FEED import PATTERN --route NUMBER [--first-ticket 0|1]"
        " [--tickets zones|once] [--ambiguous-fare low|high] [--english] [--strict] -o FOLDER"
        " | reading TEXT|FILE.csv [--folder DIR] | -h|--help");
}

// For wrong usage: the text goes to standard error with status 2. A request for help prints the
// same text to standard output with status 0.
int usage()
{
    return fail(usageText());
}

QString located(const QString& file, const farecsv::InputError& e)
{
    QString where = file;
    if (e.line > 0) where += QStringLiteral(": line %1").arg(e.line);
    if (e.column > 0) where += QStringLiteral(", column %1").arg(e.column);
    return where + QStringLiteral(": ") + e.message;
}

// Prints the table only when the whole file was read. Each other outcome gets its own message and
// status 2, and nothing reaches standard output.
int dump(const QString& path)
{
    const FareFileContents c = readFareRecords(path);
    switch (c.result.outcome) {
    case FareFileOutcome::Loaded:
        break;
    case FareFileOutcome::Empty:
        // An ending in record 0 means that the file stopped before its count was complete;
        // otherwise the count was read and is 0.
        if (c.endedInRecord == 0)
            return fail(QStringLiteral("%1: the file is too short to hold its record count").arg(path));
        return fail(QStringLiteral("%1: the record count is 0").arg(path));
    case FareFileOutcome::SectionTooLarge:
    case FareFileOutcome::TooManyRecords:
        return fail(QStringLiteral("%1: the record count %2 is outside 1 to %3")
                        .arg(path)
                        .arg(c.result.count)
                        .arg(FareTable::kRows));
    case FareFileOutcome::NotFound:
        return fail(QStringLiteral("%1: no such file").arg(path));
    case FareFileOutcome::ReadError:
        return fail(QStringLiteral("%1: %2").arg(path, c.result.errorText));
    }
    // A file cut short still counts as Loaded, so it needs this separate test; a negative value
    // means that it did not end early. Dumping it would show the filled-in zeros as if they were
    // real fares.
    if (c.endedInRecord >= 0) {
        // Each arg call fills the lowest marker still left, not the first in the text. The calls
        // therefore run path, record, count, size, although %4 stands before %2 in the sentence.
        return fail(QStringLiteral(
            "%1: the file ends at byte %4, inside record %2 of %3; the program reads the missing "
            "fields as empty and 0")
                        .arg(path)
                        .arg(c.endedInRecord)
                        .arg(c.result.count)
                        .arg(c.size));
    }
    out(farecsv::toCsv(c.records));
    return 0;
}

int build(const QStringList& args)
{
    QString input, output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // The argument after -o is taken as it is, even with a leading dash. A -o at the very end
        // fails this test and, as it starts with a dash, the next one too, and so ends in the
        // usage. A second input name does the same.
        if (args[i] == QStringLiteral("-o") && i + 1 < args.size())
            output = args[++i];
        else if (input.isEmpty() && !args[i].startsWith(u'-'))
            input = args[i];
        else
            return usage();
    }
    if (input.isEmpty() || output.isEmpty()) return usage();
    QFile f(input);
    // Tells something that is not a regular file from one that failed to open, so each gets a
    // fitting message.
    const regularfile::OpenResult opened = regularfile::openForReading(f);
    if (opened.outcome == regularfile::Opened::NotAFile)
        return fail(QStringLiteral("%1: not a regular file (a pipe, a device or a folder)").arg(input));
    if (opened.outcome != regularfile::Opened::Yes)
        return fail(QStringLiteral("%1: %2").arg(input, opened.errorText));
    // A fare CSV of 301 stops with 300 fares each is well under a megabyte.
    constexpr qint64 kMaxFareCsvBytes = qint64 {16} << 20;
    // Asking for one byte more than the limit shows that a file is too large without reading all
    // of it: 16777216 bytes pass, 16777217 are refused.
    const QByteArray bytes = f.read(kMaxFareCsvBytes + 1);
    f.close();
    if (bytes.size() > kMaxFareCsvBytes)
        return fail(QStringLiteral("%1: larger than %2 MB; no fare CSV is that large")
                        .arg(input)
                        .arg(kMaxFareCsvBytes >> 20));
    farecsv::InputError error;
    const std::optional<std::vector<FareRow>> rows = farecsv::fromCsv(bytes, error);
    // The whole CSV must parse before the output is opened for writing, so a bad input leaves an
    // existing fare file as it was.
    if (!rows) return fail(located(input, error));
    QString writeError;
    if (!writeFareFile(output, *rows, &writeError))
        return fail(QStringLiteral("%1: %2").arg(output, writeError));
    return 0;
}

int check(const QStringList& args)
{
    if (args.size() != 3) return usage();
    FareTable table;
    // The three arguments pass through FareOperation first, which gives readFareFile the folder,
    // route name and section number in the form it takes.
    const FareFileResult r = readFareFile(FareOperation::withSeparator(args[0]),
        FareOperation::routeName(args[1]), FareOperation::sectionNumber(args[2]), table);
    if (r.loaded()) {
        out(QStringLiteral("Loaded %1\n").arg(r.count).toUtf8());
        return 0;
    }
    // A file that does not load is a result of the check and not a usage error, so the message
    // goes to standard output and the status is 1.
    out((fareFileMessage(r) + u'\n').toUtf8());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program's own name.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    // takeFirst needs a non-empty list, which the line above ensures. It also removes the command
    // word, so args[0] is the first operand in every command below.
    const QString command = args.takeFirst();
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        out((usageText() + u'\n').toUtf8());
        return 0;
    }
    // dump takes a bare path, so its argument count is checked here; the other commands check
    // their own.
    if (command == QStringLiteral("dump")) return args.size() == 1 ? dump(args[0]) : usage();
    if (command == QStringLiteral("build")) return build(args);
    if (command == QStringLiteral("check")) return check(args);
    // This command and the next get out and fail as function pointers, which gives them the same
    // output and error status as the commands here.
    if (command == QStringLiteral("gtfs")) return gtfs::run(args, out, fail);
    if (command == QStringLiteral("reading")) return readingcommand::run(args, out, fail);
    return usage();
}
