// The program's command line, without windows: what ends the program at once and how.
#include "CommandLine.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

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
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.error.isEmpty());
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("--help")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("--version")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("運賃表示器")));
        EXPECT_TRUE(outcome.out.contains(QStringLiteral("fare display board")));
    }
}

TEST(CommandLine, VersionNamesTheProgramAndEnds)
{
    for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        SCOPED_TRACE(option.toStdString());
        const CommandLineOutcome outcome = parse({option});
        EXPECT_FALSE(outcome.run);
        EXPECT_EQ(outcome.exitCode, 0);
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
        EXPECT_EQ(outcome.error.count(QLatin1Char('\n')), 1);
        EXPECT_TRUE(outcome.error.endsWith(QLatin1Char('\n')));
    }
}

TEST(CommandLine, EditNamesTheRouteTheEditorOpens)
{
    EXPECT_EQ(parse({}).editRoute, -1);
    for (auto [given, route] : {std::pair {"12", 12}, {"0", 0}, {"00007", 7}, {"99999", 99999}}) {
        const CommandLineOutcome outcome = parse({QStringLiteral("--edit"), QLatin1String(given)});
        EXPECT_TRUE(outcome.run) << given;
        EXPECT_EQ(outcome.editRoute, route) << given;
    }
    EXPECT_TRUE(parse({QStringLiteral("--help")}).out.contains(QStringLiteral("--edit")));
}

} // namespace
