// fareboard: a simulator of a Japanese route bus's fare display board and its driver's console.
#include "Version.h"
#include "app/CloseDeadline.h"
#include "app/CommandLine.h"
#include "app/FareboardApp.h"
#include "app/FirstStart.h"
#include "app/ScriptedReport.h"
#include "app/SingleInstance.h"
#include "app/StartRequestRun.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "platform/DisplayCheck.h"
#include "platform/ProgramInfo.h"
#include "platform/Translations.h"
#include "settings/SettingsStorage.h"
#include "widgets/DisabledLook.h"

#include <QApplication>
#include <QDate>
#include <cstdio>
#include <optional>

namespace {

void write(std::FILE* stream, const QString& text)
{
    if (text.isEmpty()) return;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void bringToFront(QWidget& window)
{
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
}

// The command line, read without a display: --help and --version answer here, and a line the
// program refuses is said. The answer and the refusal are written out before this returns.
CommandLineOutcome readCommandLine(int& argc, char** argv)
{
    const QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fareboard"));
    translations::installJapanese(*QCoreApplication::instance());
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(kFareboardVersionMajor)
                                .arg(kFareboardVersionMinor)
                                .arg(kFareboardVersionPatch);
    CommandLineOutcome outcome = parseCommandLine(QCoreApplication::arguments(), version);
    write(stdout, outcome.out);
    write(stderr, outcome.error);
    return outcome;
}

// False, with the advice on standard error, when no display can show the windows.
bool displayReady()
{
    QString advice;
    if (displaycheck::displayAvailable(&advice)) return true;
    std::fprintf(stderr, "%s\n", advice.toLocal8Bit().constData());
    return false;
}

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("fareboard"));
    // Qt's own texts (はい/いいえ/キャンセル, the standard dialogs) in Japanese whatever the
    // system's locale.
    translations::installJapanese(app);
    // Disabled captions dimmed and etched, readable on the dialogs' grey.
    disabledlook::install();
    // No application display name: on X11 it would be appended to every caption, and the
    // captions are the program's own ("集中操作盤"); message boxes name "ミモザ" themselves.
    // The program ends from the console's close, after its questions and saving, not when a
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
}

// One program per settings file: a second start brings the first to the front and ends. The
// exit status when this start ends here; nothing when it goes on.
std::optional<int> claimSettingsFile(SingleInstance& instance, const QString& settingsPath, bool scripted)
{
    switch (instance.claim()) {
    case SingleInstance::Claim::Ours:
        break;
    case SingleInstance::Claim::Unchecked:
        write(stderr,
            QStringLiteral("fareboard: ほかのミモザが動いているか確かめられません (%1)。このまま起動します\n")
                .arg(instance.why()));
        break;
    case SingleInstance::Claim::OtherAsked:
        write(stderr,
            QStringLiteral("fareboard: この設定ファイルのミモザは既に動いています: %1\n").arg(settingsPath));
        // What this start was asked to do is not done: a script hears it.
        return scripted ? ScriptedReport::kFailedExitCode : 0;
    case SingleInstance::Claim::OtherUnreachable:
        write(stderr,
            QStringLiteral("fareboard: この設定ファイルのミモザが動いていますが、応答がありません: %1\n")
                .arg(settingsPath));
        return 1;
    }
    return std::nullopt;
}

// No settings file yet: the demo's, from the demo data installed (or built) with the program. What
// was done is said once, on standard error; the note, for the board's tool tip too, is returned.
QString prepareFirstStart(const QString& settingsPath)
{
    const firststart::Result first = firststart::prepareSettings(
        settingsPath, firststart::findSamples(programinfo::folder()), QDate::currentDate());
    if (!first.note.isEmpty()) write(stderr, QStringLiteral("fareboard: %1\n").arg(first.note));
    return first.note;
}

// A scripted run's messages go to the report; a close that runs over its bound ends the process
// at once, with the status the run has earned: a scripted run that met a message has failed,
// however it ends.
void reportInto(AppConfig& config, ScriptedReport& report, bool scripted)
{
    if (scripted) config.messages = report.messages();
    config.endAtOnce = [failed = report.failedFlag()] {
        CloseDeadline::endProcessNow(ScriptedReport::exitCode(0, *failed));
    };
}

// The editor alone, or the program with what the command line asked for once it is up. False,
// with the reason on standard error, when that cannot be done.
bool startWindows(FareboardApp& fareboard, int editRoute, const StartRequest& request, ScriptedReport& report)
{
    if (editRoute >= 0) {
        fareboard.startEditorOnly(editRoute);
        return true;
    }
    fareboard.start();
    QString why;
    if (!startrequest::run(fareboard, request, report, &why)) {
        write(stderr, QStringLiteral("fareboard: %1\n").arg(why));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLineOutcome outcome = readCommandLine(argc, argv);
    if (!outcome.run) return outcome.exitCode;
    const int editRoute = outcome.editRoute;
    const StartRequest& request = outcome.request;
    if (!displayReady()) return 1;
    QApplication app(argc, argv);
    setUpApplication(app);

    AppConfig config;
    config.settingsPath = settingsFilePath();
    // A route, ride or recording asked for here answers no message box: each goes to standard
    // error, and the exit status says the run failed.
    const bool scripted = editRoute < 0 && request.scripted();
    SingleInstance instance(config.settingsPath);
    if (const std::optional<int> ended = claimSettingsFile(instance, config.settingsPath, scripted))
        return *ended;
    const QString firstStartNote = prepareFirstStart(config.settingsPath);
    ScriptedReport report;
    reportInto(config, report, scripted);
    FareboardApp::registerFonts();

    FareboardApp fareboard(config);
    if (!firstStartNote.isEmpty()) fareboard.displayWindow().setToolTip(firstStartNote);
    QObject::connect(&instance, &SingleInstance::activationRequested, &instance, [&fareboard] {
        bringToFront(fareboard.displayWindow());
        bringToFront(fareboard.console());
    });
    if (!startWindows(fareboard, editRoute, request, report)) return 1;
    return report.exitCode(app.exec());
}
