// The program's command line, without windows: what ends the program at once and how.
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Feeds argument lists to parseCommandLine and checks the outcome it returns: whether the program
// runs, its exit code, the text and error to print, and what the options asked of the start. The
// helper below puts a program path in front of the options, as a real argument list has, and
// passes a fixed version so that the version answer is known. One test starts the built program as
// a process instead, to see what reaches its real output streams. The tests share no state, since
// each call parses its own list anew.
CommandLineOutcome parse(const QStringList& options)
{
    return parseCommandLine(
        QStringList {QStringLiteral("/usr/bin/fareboard")} + options, QStringLiteral("1.2.3"));
}

TEST(CommandLine, NothingOnTheLineStartsTheProgram)
{
    const CommandLineOutcome outcome = parse({});
    EXPECT_TRUE(outcome.run);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.out.isEmpty());
    EXPECT_TRUE(outcome.error.isEmpty());
}

TEST(CommandLine, HelpListsTheOptionsAndEnds)
{
    for (const QString& option :
        {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--help-all")}) {
        SCOPED_TRACE(option.toStdString());
        const CommandLineOutcome outcome = parse({option});
        // A request that was answered and a wrong line both leave run false; the exit code tells
        // them apart, 0 here and kUsageExitCode for a refusal.
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.error.isEmpty());
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("--help")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("--version")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("運賃表示器")));
        // --help-all answers, but is not listed beside --help.
        EXPECT_FALSE(outcome.out.contains(QStringLiteral("--help-all")));
    }
}

// What the program itself prints, with Qt's translation installed as at every start: every
// line of the help says its part in Japanese (an option's line its description, a wrapped line
// the rest of one), none in Qt's English.
TEST(CommandLine, TheProgramsHelpIsJapaneseLineByLine)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(option.toStdString());
        QProcess process;
        // FB_PROGRAM must expand to a string literal, because QStringLiteral builds its data at
        // compile time.
        process.start(QStringLiteral(FB_PROGRAM), {option});
        // This is false on a timeout and also when the process could not be started, so a missing
        // program stops the test here and not in the checks of its output.
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_TRUE(process.readAllStandardError().isEmpty());
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // The first range covers hiragana and katakana, the second the common CJK ideographs. One
        // such character anywhere in a line is enough.
        static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Without this bound an empty output would pass the loop below with nothing checked.
        EXPECT_GE(lines.size(), 10);
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(japanese)) << line.toStdString();
        // A line that mixes both languages passes the check above, so the English phrases are
        // looked for in the whole output as well.
        for (const char* english : {"Displays", "help on", "version information", "Usage", "Options"})
            EXPECT_FALSE(out.contains(QLatin1String(english))) << english;
    }
}

TEST(CommandLine, VersionNamesTheProgramAndEnds)
{
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        SCOPED_TRACE(option.toStdString());
        const CommandLineOutcome outcome = parse({option});
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, 0);
        // The version is the one parse() passes in, so this expectation does not change with a
        // release.
        EXPECT_EQ(outcome.out, QStringLiteral("fareboard 1.2.3\n"));
        EXPECT_TRUE(outcome.error.isEmpty());
    }
}

TEST(CommandLine, WhatItDoesNotKnowIsRefusedWithOneLine)
{
    struct Case {
        QStringList arguments;
        QString named; // what the error line must name
    };
    // The refusals are of three kinds: an option or argument that is not known, a value given to
    // an option that takes none, and --edit without a usable number. 100000 is one more than the
    // 99999 that the next test accepts.
    const Case cases[] = {
        {{QStringLiteral("--frobnicate")}, QStringLiteral("frobnicate")},
        {{QStringLiteral("-x")}, QStringLiteral("x")},
        {{QStringLiteral("--help=yes")}, QStringLiteral("help")},
        {{QStringLiteral("trip.in4")}, QStringLiteral("trip.in4")},
        // An unknown option wins over --help: nothing on a wrong line is acted on.
        {{QStringLiteral("--help"), QStringLiteral("--nope")}, QStringLiteral("nope")},
        {{QStringLiteral("--edit")}, QStringLiteral("edit")},
        {{QStringLiteral("--edit"), QStringLiteral("100000")}, QStringLiteral("100000")},
        {{QStringLiteral("--edit=-1")}, QStringLiteral("-1")},
        {{QStringLiteral("--edit=1; rm")}, QStringLiteral("1; rm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLineOutcome outcome = parse(c.arguments);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, kUsageExitCode);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("fareboard: ")));
        EXPECT_TRUE(outcome.error.contains(c.named)) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(QStringLiteral("--help")));
        // One newline in all, and at the end, means exactly one complete line.
        EXPECT_EQ(outcome.error.count(QLatin1Char('\n')), 1);
        EXPECT_TRUE(outcome.error.endsWith(QLatin1Char('\n')));
    }
}

TEST(CommandLine, EditNamesTheRouteTheEditorOpens)
{
    // No request for the editor has to be -1, because 0 is a route that can be asked for, as the
    // second pair below shows.
    EXPECT_EQ(parse({}).editRoute, -1);
    for (auto [given, route] : {std::pair {"12", 12}, {"0", 0}, {"00007", 7}, {"99999", 99999}}) {
        const CommandLineOutcome outcome = parse({QStringLiteral("--edit"), QLatin1String(given)});
        EXPECT_TRUE(outcome.run) << given;
        EXPECT_EQ(outcome.editRoute, route) << given;
    }
    EXPECT_TRUE(parse({QStringLiteral("--help")}).out.contains(QStringLiteral("--edit")));
}

} // namespace

namespace {

TEST(CommandLine, TheExhibitOptionsAreCarriedToTheStart)
{
    const CommandLineOutcome outcome = parse({QStringLiteral("--route"), QStringLiteral("3-1"),
        QStringLiteral("--record"), QStringLiteral("ride.mp4"), QStringLiteral("--record-size"),
        QStringLiteral("1080p"), QStringLiteral("--record-fps"), QStringLiteral("60"),
        QStringLiteral("--record-seconds"), QStringLiteral("90"), QStringLiteral("--quit-at-end")});
    // Stops here with the parser's own message, so that a refused line is not reported as a string
    // of wrong fields.
    ASSERT_TRUE(outcome.run) << outcome.error.toStdString();
    const StartRequest& r = outcome.request;
    // The argument 3-1 is split at its dash into route and section, and both stay text.
    EXPECT_EQ(r.routeNumber, QStringLiteral("3"));
    EXPECT_EQ(r.sectionNumber, QStringLiteral("1"));
    EXPECT_EQ(r.recordPath, QStringLiteral("ride.mp4"));
    EXPECT_EQ(r.recordSize, QStringLiteral("1080p"));
    EXPECT_EQ(r.recordFps, 60);
    EXPECT_EQ(r.recordSeconds, 90);
    EXPECT_TRUE(r.quitAtEnd);

    // Alone, a route keeps its leading zeros and starts from section 1; nothing is recorded.
    const StartRequest plain = parse({QStringLiteral("--route=012")}).request;
    // Unlike --edit, where 00007 becomes 7, the route is kept as it was typed.
    EXPECT_EQ(plain.routeNumber, QStringLiteral("012"));
    EXPECT_EQ(plain.sectionNumber, QStringLiteral("1"));
    EXPECT_TRUE(plain.recordPath.isEmpty());
    EXPECT_EQ(plain.recordSize, QStringLiteral("board"));
    EXPECT_EQ(plain.recordFps, 30);
    // 0 stands for no length given. It cannot be typed: the next test has --record-seconds=0
    // refused.
    EXPECT_EQ(plain.recordSeconds, 0);
    EXPECT_FALSE(plain.quitAtEnd);

    // The automatic ride to its end, with or without a recording.
    const StartRequest ride
        = parse({QStringLiteral("--route=1"), QStringLiteral("--auto"), QStringLiteral("--quit-at-end")})
              .request;
    // With --auto the option --quit-at-end needs no recording; on its own it is refused, as the
    // next test shows.
    EXPECT_TRUE(ride.autoRide);
    EXPECT_TRUE(ride.quitAtEnd);
    EXPECT_FALSE(plain.autoRide);

    const QString help = parse({QStringLiteral("--help")}).out;
    for (const char* option :
        {"--route", "--record <FILE>", "--record-size", "--record-fps", "--record-seconds", "--quit-at-end"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
}

TEST(CommandLine, AWrongExhibitOptionIsRefusedNamingIt)
{
    struct Case {
        QStringList arguments;
        // For --auto alone this is the option it lacks, --route, not the one that was given.
        const char* named;
    };
    // A recording that is accepted by itself, so the options beside it are refused for their own
    // values and not for a missing --record.
    const QString rec = QStringLiteral("--record=a.webm");
    const Case cases[] = {
        {{QStringLiteral("--route=3-")}, "3-"},
        {{QStringLiteral("--route=a-1")}, "a-1"},
        {{QStringLiteral("--route=123456")}, "123456"}, // more digits than the keypad takes
        {{QStringLiteral("--route=1-1000")}, "1-1000"},
        {{QStringLiteral("--record=ride.avi")}, "ride.avi"},
        {{rec, QStringLiteral("--record-size=4k")}, "4k"},
        {{rec, QStringLiteral("--record-fps=25")}, "25"},
        {{rec, QStringLiteral("--record-seconds=0")}, "record-seconds"},
        {{rec, QStringLiteral("--record-seconds=x")}, "x"},
        {{QStringLiteral("--quit-at-end")}, "--record"},
        {{QStringLiteral("--record-fps=60")}, "--record"},
        {{QStringLiteral("--auto")}, "--route"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLineOutcome outcome = parse(c.arguments);
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, kUsageExitCode);
        EXPECT_TRUE(outcome.error.contains(QLatin1String(c.named))) << outcome.error.toStdString();
        EXPECT_EQ(outcome.error.count(QLatin1Char('\n')), 1);
    }
}

} // namespace
