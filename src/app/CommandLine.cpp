#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

CommandLineOutcome parseCommandLine(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("路線バスの運賃表示器と運転席の操作盤のシミュレータ\n"
                       "A simulator of a route bus's fare display board and driver's console"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption editOption(QStringLiteral("edit"),
        QStringLiteral("路線エディタだけを系統 N で開く / open the route editor alone on route N"),
        QStringLiteral("N"));
    parser.addOption(editOption);

    const QString name
        = arguments.isEmpty() ? QStringLiteral("fareboard") : QFileInfo(arguments.first()).fileName();
    CommandLineOutcome outcome;
    const auto refuse = [&](const QString& why) {
        outcome.run = false;
        outcome.exitCode = kUsageExitCode;
        outcome.error = QStringLiteral("%1: %2 (%1 --help)\n").arg(name, why);
        return outcome;
    };
    if (!parser.parse(arguments)) return refuse(parser.errorText());
    // --help-all (Qt's, with the options every Qt program takes) answers like --help.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        outcome.run = false;
        outcome.out = parser.helpText();
        return outcome;
    }
    if (parser.isSet(versionOption)) {
        outcome.run = false;
        outcome.out = QStringLiteral("%1 %2\n").arg(name, version);
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("余分な引数です / unexpected argument: %1")
                          .arg(parser.positionalArguments().first()));
    if (parser.isSet(editOption)) {
        const QString value = parser.value(editOption);
        bool ok = value.size() <= 5 && !value.isEmpty();
        for (const QChar c : value)
            ok = ok && c >= u'0' && c <= u'9';
        if (!ok)
            return refuse(QStringLiteral(
                "--edit の系統は 0～99999 の数字です / --edit takes a route number 0 to 99999: %1")
                              .arg(value));
        outcome.editRoute = value.toInt();
    }
    return outcome;
}
