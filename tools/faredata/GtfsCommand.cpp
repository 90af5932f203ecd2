// The "gtfs" command of faredata: opening a feed from a folder or an archive, the options, and
// writing the imported files.
#include "tools/faredata/GtfsCommand.h"
#include "fare/FareFile.h"
#include "fare/FareOperation.h"
#include "fare/RouteFilePair.h"
#include "gtfs/FeedArchive.h"
#include "gtfs/FeedFolder.h"
#include "gtfs/Gtfs.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>
#include <variant>

namespace gtfs {

// Picks the reader by what the path is: a folder goes to the overload for FeedFolder, a regular
// file to the one for FeedArchive. The error is reset first, so text left from an earlier call
// cannot pass for the result of this one.
std::optional<Feed> loadFeed(const QString& path, FeedError& error, const Progress& progress)
{
    error = {};
    const QFileInfo info(path);
    // The folder case has to come first, because the checks after it are meant for a single file.
    if (info.isDir()) return loadFeed(FeedFolder(path), error, progress);
    if (!info.exists()) {
        error = {path, 0, QStringLiteral("no such folder or .zip file")};
        return std::nullopt;
    }
    // A named pipe or a device exists too, so the test above lets it through. Opening a pipe that
    // has no writer could block, hence the refusal before the archive is opened.
    if (!regularfile::isRegularFile(path)) {
        error = {path, 0, QStringLiteral("neither a folder nor a regular file (a pipe or a device?)")};
        return std::nullopt;
    }
    const FeedArchive archive(path);
    if (!archive.valid()) {
        error = {path, 0, QStringLiteral("not a readable .zip archive (%1)").arg(archive.errorText())};
        return std::nullopt;
    }
    return loadFeed(archive, error, progress);
}

namespace {

// Reading a large feed shows how far it has got on standard error when that is a terminal and
// the reading takes more than a second; the line is cleared when the feed is read.
class TerminalProgress {
public:
    // Whether standard error is a terminal is asked once, here. The clock starts here as well, so
    // the one-second delay counts from construction and not from the first progress call.
    TerminalProgress()
        : m_terminal(isatty(STDERR_FILENO) != 0)
    {
        m_clock.start();
    }
    // Not copyable: the callback holds this object's address, and a copy made after drawing would
    // clear the line a second time.
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    ~TerminalProgress()
    {
        // Carriage return goes to the first column and ESC[K erases to the end of the line.
        // Without a drawn line nothing is sent, so redirected output gets no control codes.
        if (m_shown) std::fputs("\r\033[K", stderr);
    }
    // The returned function captures this, so it must not be called after the object is gone. When
    // standard error is not a terminal the result is an empty Progress, which loadFeed has to
    // accept.
    Progress callback()
    {
        if (!m_terminal) return {};
        return [this](const QString& file, qint64 bytes) {
            // Calls in the first second draw nothing and leave m_shown false; a quickly read feed
            // therefore leaves no trace on the terminal.
            if (m_clock.elapsed() < 1000) return;
            m_shown = true;
            // The leading carriage return draws over the previous state in place. The shift by 20
            // divides by 1048576 and drops the rest, so 5000000 bytes show as 4 MB.
            const QByteArray line
                = QStringLiteral("\rfaredata: reading %1: %2 MB").arg(file).arg(bytes >> 20).toUtf8();
            std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        };
    }

private:
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
};

std::optional<Feed> loadWithProgress(const QString& path, FeedError& error)
{
    // Destroyed on return, after the feed is read, so the progress line is gone before the caller
    // prints warnings or an error.
    TerminalProgress progress;
    return loadFeed(path, error, progress.callback());
}

// One line on standard error that does not stop the import.
void warn(const QString& line)
{
    const QByteArray b = (QStringLiteral("faredata: warning: ") + line + u'\n').toUtf8();
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stderr);
}

bool validRouteNumber(const QString& s)
{
    // The empty test is needed because all_of is true for an empty range.
    if (s.isEmpty() || s.size() > 5) return false;
    // Compares with ASCII 0 to 9, since QChar::isDigit would also accept digits of other scripts.
    // "007" passes; "123456" is too long and "12a" has a letter.
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

using Out = void (*)(const QByteArray&);
using Fail = int (*)(const QString&);

const QString& usage()
{
    static const QString text
        = QStringLiteral("usage: faredata gtfs FEED routes | gtfs FEED import PATTERN "
                         "--route NUMBER [--first-ticket 0|1] [--tickets zones|once] "
                         "[--ambiguous-fare low|high] [--english] [--strict] -o FOLDER");
    return text;
}

// "faredata gtfs FEED routes": the feed's patterns listed on standard output.
int listRoutes(const QString& folder, Out out, Fail fail)
{
    FeedError error;
    const auto feed = loadWithProgress(folder, error);
    if (!feed) return fail(error.text());
    // Warnings go to standard error, so a listing redirected to a file holds the patterns alone.
    for (const QString& w : feed->warnings)
        warn(w);
    out(patternListing(*feed));
    return 0;
}

// The options of "faredata gtfs FEED import PATTERN ...".
struct ImportCommand {
    // Both start empty, and parseImportOptions takes empty to mean that the option was not given.
    QString routeNumber, outFolder;
    ImportOptions options;
    bool strict = false; // a cell without a fare is an error
};

// The import's options from args[3] on; a message for fail when they are wrong.
std::optional<QString> parseImportOptions(const QStringList& args, ImportCommand& command)
{
    ImportOptions& options = command.options;
    // The first three arguments are the feed, the word "import" and the pattern. Options may come
    // in any order, and a repeated one replaces the earlier value.
    for (qsizetype i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        // The two options without a value are handled before the test for a following argument, so
        // either may stand last.
        if (a == QStringLiteral("--strict")) {
            command.strict = true;
            continue;
        }
        if (a == QStringLiteral("--english")) {
            options.english = true;
            continue;
        }
        // From here on each known option takes a value. This test keeps every args[++i] below
        // inside the list.
        if (i + 1 >= args.size()) return usage();
        // The next argument is taken as the value whatever it looks like: "--route -o" makes "-o"
        // the route number, which validRouteNumber then refuses.
        if (a == QStringLiteral("--route"))
            command.routeNumber = args[++i];
        else if (a == QStringLiteral("-o"))
            command.outFolder = args[++i];
        else if (a == QStringLiteral("--first-ticket")) {
            const QString& v = args[++i];
            if (v != QStringLiteral("0") && v != QStringLiteral("1"))
                return QStringLiteral("--first-ticket takes 0 or 1");
            options.firstTicket = v.toInt();
        } else if (a == QStringLiteral("--tickets")) {
            const QString& v = args[++i];
            if (v != QStringLiteral("zones") && v != QStringLiteral("once"))
                return QStringLiteral("--tickets takes zones or once");
            options.tickets = v == QStringLiteral("once") ? TicketIssue::Once : TicketIssue::Zones;
        } else if (a == QStringLiteral("--ambiguous-fare")) {
            const QString& v = args[++i];
            if (v != QStringLiteral("low") && v != QStringLiteral("high"))
                return QStringLiteral("--ambiguous-fare takes low or high");
            options.ambiguousFare = v == QStringLiteral("high") ? AmbiguousFare::High : AmbiguousFare::Low;
        } else {
            return usage();
        }
    }
    // Required options can be judged only after the loop, as they may come last. All of this runs
    // before the feed is read, so a mistyped option does not cost the reading of a large feed.
    if (command.routeNumber.isEmpty() || command.outFolder.isEmpty()) return usage();
    if (!validRouteNumber(command.routeNumber))
        return QStringLiteral("--route takes a route number of 1 to 5 digits, not \"%1\"")
            .arg(command.routeNumber);
    // The output folder must exist already; it is not created here.
    if (!QDir(command.outFolder).exists()) return QStringLiteral("%1: no such folder").arg(command.outFolder);
    return std::nullopt;
}

// The one pattern whose id is or starts with patternId; a message for fail when none or several.
std::variant<const Pattern*, QString> matchingPattern(
    const Feed& feed, const QString& folder, const QString& patternId)
{
    // The pointers are not owned here. importRoute keeps the feed alive for as long as it uses the
    // chosen pattern.
    const std::vector<const Pattern*> matching = feed.patternsMatching(patternId);
    if (matching.empty())
        return QStringLiteral("%1: no pattern \"%2\" (see \"faredata gtfs FEED routes\")")
            .arg(folder, patternId);
    if (matching.size() > 1) {
        // With several matches none is guessed. The message lists each full id with its route,
        // direction and headsign, so that the user can type a longer one: "12" may stand for both
        // "12a" and "12b".
        QStringList candidates;
        for (const Pattern* p : matching) {
            candidates.append(
                QStringLiteral("%1 (route %2, direction %3, %4)")
                    .arg(p->id, p->routeId, p->direction.isEmpty() ? QStringLiteral("-") : p->direction,
                        p->headsign.isEmpty() ? feed.stops.at(p->stopIds.last()).name : p->headsign));
        }
        return QStringLiteral("%1: pattern \"%2\" is ambiguous: %3")
            .arg(folder, patternId, candidates.join(QStringLiteral(", ")));
    }
    return matching.front();
}

// Both files of the route written into the folder; a message for fail when they are not.
std::optional<QString> writeRoute(const Import& im, const ImportCommand& command)
{
    const QString name = FareOperation::routeName(command.routeNumber);
    // The same folder is given twice, so the two files end up side by side.
    const routefiles::Paths paths = routefiles::named({command.outFolder, command.outFolder}, name);
    int bad = -1;
    const QByteArray fareBytes = fareFileBytes(im.rows, &bad);
    // An empty result means failure. It is tested before the write, so a table that cannot be
    // encoded leaves the folder untouched.
    if (fareBytes.isEmpty()) return QStringLiteral("%1: the fare file cannot be written").arg(paths.fares);
    const checkedwrite::Failure failure = routefiles::write(paths, fareBytes, im.announcementFile);
    if (failure.failed()) return routefiles::failureText(failure);
    return std::nullopt;
}

// "faredata gtfs FEED import PATTERN ...": the pattern written as a route's two files.
int importRoute(const QStringList& args, Fail fail)
{
    // run has checked that there are at least three arguments, so args[0] and args[2] exist.
    const QString& folder = args[0];
    const QString& patternId = args[2];
    ImportCommand command;
    if (const std::optional<QString> wrong = parseImportOptions(args, command)) return fail(*wrong);

    FeedError error;
    const auto feed = loadWithProgress(folder, error);
    if (!feed) return fail(error.text());
    for (const QString& w : feed->warnings)
        warn(w);
    const std::variant<const Pattern*, QString> match = matchingPattern(*feed, folder, patternId);
    // The variant holds either the pattern or the reason there is none; a string here ends the
    // import.
    if (const QString* why = std::get_if<QString>(&match)) return fail(*why);
    const auto im = importPattern(*feed, *std::get<const Pattern*>(match), command.options, error);
    if (!im) return fail(error.text());
    // With --strict the last warning becomes the error line, so importPattern must put the one
    // about empty cells last whenever emptyCells is above 0. Of three warnings, the first two are
    // printed as such and the third goes to fail. The return comes before writeRoute, so no file
    // is touched.
    if (command.strict && im->emptyCells > 0) {
        for (qsizetype w = 0; w + 1 < im->warnings.size(); ++w)
            warn(im->warnings[w]);
        return fail(im->warnings.back() + QStringLiteral("; with --strict nothing is written"));
    }
    // Printed before the files are written, so the warnings are seen even when writing fails.
    for (const QString& w : im->warnings)
        warn(w);
    if (const std::optional<QString> failed = writeRoute(*im, command)) return fail(*failed);
    return 0;
}

} // namespace

int run(const QStringList& args, void (*out)(const QByteArray&), int (*fail)(const QString&))
{
    // args[0] is the feed and args[1] the command word, so both must be there before either is
    // looked at.
    if (args.size() < 2) return fail(usage());
    const QString& command = args[1];
    if (command == QStringLiteral("routes")) {
        if (args.size() != 2) return fail(usage());
        return listRoutes(args[0], out, fail);
    }
    // Import needs at least the pattern as well; what follows it is checked by parseImportOptions.
    if (command != QStringLiteral("import") || args.size() < 3) return fail(usage());
    return importRoute(args, fail);
}

} // namespace gtfs
