#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

CommandLineOutcome parseCommandLine(const QStringList& arguments, const QString& version)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("路線バスの運賃表示器と運転席の操作盤のシミュレータ"));
    // Our own -h/--help and -v/--version, for Japanese texts in the help (Qt's own are English
    // whatever the translation). --help-all, which Qt's parser adds beside --help, answers like
    // --help and stays out of the list.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("このヘルプを表示して終わる"));
    QCommandLineOption helpAll(QStringLiteral("help-all"), QStringLiteral("このヘルプを表示して終わる"));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption versionOption(
        {QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("バージョンを表示して終わる"));
    parser.addOptions({help, helpAll, versionOption});
    const QCommandLineOption editOption(
        QStringLiteral("edit"), QStringLiteral("路線エディタだけを系統 N で開く"), QStringLiteral("N"));
    parser.addOption(editOption);
    const QCommandLineOption route(QStringLiteral("route"),
        QStringLiteral("起動後にこの系統を設定する (例 3-1: 系統 3 の区間 1、区間を省くと 1)"),
        QStringLiteral("ROUTE[-SECTION]"));
    const QCommandLineOption record(QStringLiteral("record"),
        QStringLiteral("起動から表示器を音ごと録画する (.mp4 は H.264 と AAC、.webm は VP9 と Opus で)"),
        QStringLiteral("FILE"));
    const QCommandLineOption recordSize(QStringLiteral("record-size"),
        QStringLiteral("録画の大きさ: board (表示器の大きさ), 720p, 1080p"), QStringLiteral("SIZE"),
        QStringLiteral("board"));
    const QCommandLineOption recordFps(QStringLiteral("record-fps"), QStringLiteral("毎秒のコマ数: 30 か 60"),
        QStringLiteral("FPS"), QStringLiteral("30"));
    const QCommandLineOption recordSeconds(QStringLiteral("record-seconds"),
        QStringLiteral("この秒数で録画を終える"), QStringLiteral("SECONDS"));
    const QCommandLineOption autoRide(QStringLiteral("auto"),
        QStringLiteral("系統の設定後に自動運行を始める (録画は終点で終わる; --route が要る)"));
    const QCommandLineOption quitAtEnd(QStringLiteral("quit-at-end"),
        QStringLiteral(
            "録画 (--auto なら自動運行) が終わったらプログラムを終える (設定は通常の終了と同じく保存)"));
    parser.addOptions({route, autoRide, record, recordSize, recordFps, recordSeconds, quitAtEnd});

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
    if (parser.isSet(help) || parser.isSet(helpAll)) {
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

    StartRequest& request = outcome.request;
    if (parser.isSet(route)) {
        // Digits as the console's keypad takes them: a route of up to 5, a section of up to 3.
        static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})(?:-([0-9]{1,3}))?$"));
        const QRegularExpressionMatch m = form.match(parser.value(route));
        if (!m.hasMatch())
            return refuse(
                QStringLiteral("系統は 3-1 のように数字で / --route takes ROUTE[-SECTION] in digits: %1")
                    .arg(parser.value(route)));
        request.routeNumber = m.captured(1);
        request.sectionNumber = m.captured(2).isEmpty() ? QStringLiteral("1") : m.captured(2);
    }
    if (parser.isSet(record)) {
        request.recordPath = parser.value(record);
        const QString lower = request.recordPath.toLower();
        if (!lower.endsWith(QLatin1String(".mp4")) && !lower.endsWith(QLatin1String(".webm")))
            return refuse(
                QStringLiteral("録画ファイルは .mp4 か .webm / --record takes a .mp4 or .webm file: %1")
                    .arg(request.recordPath));
    }
    request.recordSize = parser.value(recordSize);
    if (!QStringList({QStringLiteral("board"), QStringLiteral("720p"), QStringLiteral("1080p")})
             .contains(request.recordSize))
        return refuse(
            QStringLiteral("録画の大きさは board, 720p, 1080p / --record-size: %1").arg(request.recordSize));
    request.recordFps = parser.value(recordFps).toInt();
    if (request.recordFps != 30 && request.recordFps != 60)
        return refuse(QStringLiteral("コマ数は 30 か 60 / --record-fps: %1").arg(parser.value(recordFps)));
    if (parser.isSet(recordSeconds)) {
        bool ok = false;
        request.recordSeconds = parser.value(recordSeconds).toInt(&ok);
        if (!ok || request.recordSeconds <= 0)
            return refuse(QStringLiteral("録画の秒数は 1 以上の整数 / --record-seconds: %1")
                              .arg(parser.value(recordSeconds)));
    }
    request.quitAtEnd = parser.isSet(quitAtEnd);
    request.autoRide = parser.isSet(autoRide);
    if (request.autoRide && request.routeNumber.isEmpty())
        return refuse(QStringLiteral("--auto には --route が要ります / --auto needs --route"));
    const bool recording = !request.recordPath.isEmpty();
    for (const QCommandLineOption* needsRecord : {&recordSize, &recordFps, &recordSeconds, &quitAtEnd})
        if (!recording && parser.isSet(*needsRecord) && !(needsRecord == &quitAtEnd && request.autoRide))
            return refuse(QStringLiteral("--%1 には --record が要ります / --%1 needs --record")
                              .arg(needsRecord->names().first()));
    return outcome;
}
