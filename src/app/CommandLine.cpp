/*
 * Turns the argument list into a CommandLineOutcome without printing or exiting itself; the caller
 * acts on the result. ProgramOptions registers the options with Qt's parser, which splits the
 * line. Help and version are answered next, and then the functions in kLineChecks run in order,
 * each getting the same outcome to store what it reads. The order matters: the last two checks
 * rely on the route, the recording path and the ride flag that earlier ones stored. The first
 * refusal text ends the run and becomes the error line with the usage exit status.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace {

// Takes the option by value, so the flag is set on a copy that can then initialise a const member.
QCommandLineOption hiddenFromHelp(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// The program's options, added to the parser in the order the help lists them.
struct ProgramOptions {
    // Our own -h/--help and -v/--version, for Japanese texts in the help (Qt's own are English
    // whatever the translation). --help-all, which Qt's parser adds beside --help, answers like
    // --help and stays out of the list.
    const QCommandLineOption help {
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("このヘルプを表示して終わる")};
    const QCommandLineOption helpAll = hiddenFromHelp(
        QCommandLineOption(QStringLiteral("help-all"), QStringLiteral("このヘルプを表示して終わる")));
    const QCommandLineOption version {
        {QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("バージョンを表示して終わる")};
    const QCommandLineOption edit {
        QStringLiteral("edit"), QStringLiteral("路線エディタだけを系統 N で開く"), QStringLiteral("N")};
    const QCommandLineOption route {QStringLiteral("route"),
        QStringLiteral("起動後にこの系統を設定する (例 3-1: 系統 3 の区間 1、区間を省くと 1)"),
        QStringLiteral("ROUTE[-SECTION]")};
    const QCommandLineOption record {QStringLiteral("record"),
        QStringLiteral("起動から表示器を音ごと録画する (.mp4 は H.264 と AAC、.webm は VP9 と Opus で)"),
        QStringLiteral("FILE")};
    // The default makes value() return "board" when the option is absent, while isSet() stays
    // false. The check for recording options without --record depends on that difference.
    const QCommandLineOption recordSize {QStringLiteral("record-size"),
        QStringLiteral("録画の大きさ: board (表示器の大きさ), 720p, 1080p"), QStringLiteral("SIZE"),
        QStringLiteral("board")};
    const QCommandLineOption recordFps {QStringLiteral("record-fps"),
        QStringLiteral("毎秒のコマ数: 30 か 60"), QStringLiteral("FPS"), QStringLiteral("30")};
    const QCommandLineOption recordSeconds {QStringLiteral("record-seconds"),
        QStringLiteral("この秒数で録画を終える"), QStringLiteral("SECONDS")};
    const QCommandLineOption autoRide {QStringLiteral("auto"),
        QStringLiteral("系統の設定後に自動運行を始める (録画は終点で終わる; --route が要る)")};
    const QCommandLineOption quitAtEnd {QStringLiteral("quit-at-end"),
        QStringLiteral(
            "録画 (--auto なら自動運行) が終わったらプログラムを終える (設定は通常の終了と同じく保存)")};

    // The members are already initialised when this body runs, so they can be handed to the parser
    // here. A new option needs both a member and a place in one of these calls, or the parser
    // rejects it as unknown.
    explicit ProgramOptions(QCommandLineParser& parser)
    {
        parser.setApplicationDescription(
            QStringLiteral("路線バスの運賃表示器と運転席の操作盤のシミュレータ"));
        parser.addOptions({help, helpAll, version});
        parser.addOption(edit);
        parser.addOptions({route, autoRide, record, recordSize, recordFps, recordSeconds, quitAtEnd});
    }
};

// What a check of the line says when it refuses it; nothing when the line passes.
using Refusal = std::optional<QString>;

// One check of the parsed line, filling in what it reads.
using LineCheck
    = Refusal (*)(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome);

QString programName(const QStringList& arguments)
{
    // Drops the folder, so /usr/bin/fareboard is shown as fareboard. An empty list has no first
    // element to read, hence the fixed name.
    return arguments.isEmpty() ? QStringLiteral("fareboard") : QFileInfo(arguments.first()).fileName();
}

// --help and --version: the answer, and the program ends. --help-all (Qt's, with the options every
// Qt program takes) answers like --help. False when neither is asked for.
bool answerAtOnce(const QCommandLineParser& parser, const ProgramOptions& o, const QString& name,
    const QString& version, CommandLineOutcome& outcome)
{
    // Help is tested before version, so a line with both gets the help text.
    if (parser.isSet(o.help) || parser.isSet(o.helpAll)) {
        outcome.run = false;
        outcome.out = parser.helpText();
        return true;
    }
    if (parser.isSet(o.version)) {
        outcome.run = false;
        outcome.out = QStringLiteral("%1 %2\n").arg(name, version);
        return true;
    }
    return false;
}

Refusal refuseExtraArguments(const QCommandLineParser& parser, const ProgramOptions&, CommandLineOutcome&)
{
    if (parser.positionalArguments().isEmpty()) return std::nullopt;
    return QStringLiteral("余分な引数です / unexpected argument: %1")
        .arg(parser.positionalArguments().first());
}

Refusal readEditRoute(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    if (!parser.isSet(o.edit)) return std::nullopt;
    const QString value = parser.value(o.edit);
    // The emptiness test is needed because the loop below runs zero times on an empty value and
    // would leave ok true. At most five ASCII digits also means the number cannot exceed 99999, so
    // toInt() below cannot overflow; 00042 is accepted and becomes 42.
    bool ok = value.size() <= 5 && !value.isEmpty();
    for (const QChar c : value)
        ok = ok && c >= u'0' && c <= u'9';
    if (!ok)
        return QStringLiteral(
            "--edit の系統は 0～99999 の数字です / --edit takes a route number 0 to 99999: %1")
            .arg(value);
    outcome.editRoute = value.toInt();
    return std::nullopt;
}

Refusal readRoute(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    if (!parser.isSet(o.route)) return std::nullopt;
    // Digits as the console's keypad takes them: a route of up to 5, a section of up to 3.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})(?:-([0-9]{1,3}))?$"));
    const QRegularExpressionMatch m = form.match(parser.value(o.route));
    if (!m.hasMatch())
        return QStringLiteral("系統は 3-1 のように数字で / --route takes ROUTE[-SECTION] in digits: %1")
            .arg(parser.value(o.route));
    // Both parts stay text, so leading zeros survive. "3-12" gives route 3 and section 12; "3"
    // leaves the second group empty and gets section 1.
    outcome.request.routeNumber = m.captured(1);
    outcome.request.sectionNumber = m.captured(2).isEmpty() ? QStringLiteral("1") : m.captured(2);
    return std::nullopt;
}

Refusal readRecordPath(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    if (!parser.isSet(o.record)) return std::nullopt;
    StartRequest& request = outcome.request;
    request.recordPath = parser.value(o.record);
    // The lower-case copy serves only the comparison: "Ride.MP4" passes and keeps its spelling. An
    // empty value fails both endings, so once this check has passed, an empty recordPath means
    // that --record was not given.
    const QString lower = request.recordPath.toLower();
    if (!lower.endsWith(QLatin1String(".mp4")) && !lower.endsWith(QLatin1String(".webm")))
        return QStringLiteral("録画ファイルは .mp4 か .webm / --record takes a .mp4 or .webm file: %1")
            .arg(request.recordPath);
    return std::nullopt;
}

Refusal readRecordSize(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    StartRequest& request = outcome.request;
    // No isSet() test is needed, since the default passes the same check. The comparison is
    // case-sensitive: 720P is refused.
    request.recordSize = parser.value(o.recordSize);
    if (QStringList({QStringLiteral("board"), QStringLiteral("720p"), QStringLiteral("1080p")})
            .contains(request.recordSize))
        return std::nullopt;
    return QStringLiteral("録画の大きさは board, 720p, 1080p / --record-size: %1").arg(request.recordSize);
}

Refusal readRecordFps(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    StartRequest& request = outcome.request;
    // toInt() gives 0 for text that is not a number, which the next line refuses along with other
    // rates.
    request.recordFps = parser.value(o.recordFps).toInt();
    if (request.recordFps == 30 || request.recordFps == 60) return std::nullopt;
    return QStringLiteral("コマ数は 30 か 60 / --record-fps: %1").arg(parser.value(o.recordFps));
}

Refusal readRecordSeconds(
    const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    if (!parser.isSet(o.recordSeconds)) return std::nullopt;
    StartRequest& request = outcome.request;
    bool ok = false;
    request.recordSeconds = parser.value(o.recordSeconds).toInt(&ok);
    // Zero must be refused here because a stored 0 means recording without a time limit. Text that
    // is not a number, or is too large for an int, leaves ok false.
    if (ok && request.recordSeconds > 0) return std::nullopt;
    return QStringLiteral("録画の秒数は 1 以上の整数 / --record-seconds: %1")
        .arg(parser.value(o.recordSeconds));
}

Refusal readRideAndEnd(const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    StartRequest& request = outcome.request;
    request.quitAtEnd = parser.isSet(o.quitAtEnd);
    request.autoRide = parser.isSet(o.autoRide);
    // Reads the route number stored by readRoute, so this check has to come after it in
    // kLineChecks.
    if (request.autoRide && request.routeNumber.isEmpty())
        return QStringLiteral("--auto には --route が要ります / --auto needs --route");
    return std::nullopt;
}

// The recording's options without --record (--quit-at-end is also the end of an --auto ride).
Refusal refuseRecordingOptionsWithoutRecord(
    const QCommandLineParser& parser, const ProgramOptions& o, CommandLineOutcome& outcome)
{
    const StartRequest& request = outcome.request;
    const bool recording = !request.recordPath.isEmpty();
    // Tests isSet() rather than the stored values, because size and rate hold defaults even when
    // not typed. "--record-fps 60" alone is refused, while "--route 3 --auto --quit-at-end" passes
    // through the exception for the ride. With several such options, the first in this list is
    // named.
    for (const QCommandLineOption* needsRecord :
        {&o.recordSize, &o.recordFps, &o.recordSeconds, &o.quitAtEnd})
        if (!recording && parser.isSet(*needsRecord) && !(needsRecord == &o.quitAtEnd && request.autoRide))
            return QStringLiteral("--%1 には --record が要ります / --%1 needs --record")
                .arg(needsRecord->names().first());
    return std::nullopt;
}

// The checks of a line that starts the program, in order: the first refusal is the one said.
constexpr LineCheck kLineChecks[] = {
    refuseExtraArguments,
    readEditRoute,
    readRoute,
    readRecordPath,
    readRecordSize,
    readRecordFps,
    readRecordSeconds,
    readRideAndEnd,
    refuseRecordingOptionsWithoutRecord,
};

} // namespace

CommandLineOutcome parseCommandLine(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    const ProgramOptions options(parser);
    const QString name = programName(arguments);
    CommandLineOutcome outcome;
    // Returns a copy of outcome, which may still hold values from checks that passed before the
    // refusal; run being false tells the caller not to use them.
    const auto refuse = [&](const QString& why) {
        outcome.run = false;
        outcome.exitCode = kUsageExitCode;
        // Both texts go into a single arg() call, so a %1 or %2 typed by the user and quoted in
        // why is not replaced in turn.
        outcome.error = QStringLiteral("%1: %2 (%1 --help)\n").arg(name, why);
        return outcome;
    };
    // parse() only reports failure, whereas process() would print the error and exit by itself. An
    // unknown option is therefore refused even beside --help.
    if (!parser.parse(arguments)) return refuse(parser.errorText());
    // Comes before the checks, so --help with an otherwise refused value, such as --record-fps 25,
    // still shows the help.
    if (answerAtOnce(parser, options, name, version, outcome)) return outcome;
    for (const LineCheck check : kLineChecks)
        if (const Refusal why = check(parser, options, outcome)) return refuse(*why);
    return outcome;
}
