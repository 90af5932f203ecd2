#pragma once
// The program's command line: --help and --version answer and end the program before any
// window exists; the exhibit and video options (a route set at start, a recording, its length,
// the end of the program with it) are checked here and carried out once the windows are up;
// anything else on the line is refused with one line and exit status 2.

#include <QString>
#include <QStringList>

// What the program is asked to do once it is up (all empty or 0: nothing).
struct StartRequest {
    // --route ROUTE[-SECTION]: the route set as from the console (section 1 when not given).
    QString routeNumber;
    QString sectionNumber;
    // --record FILE (.mp4 or .webm): a recording from the start.
    QString recordPath;
    // --record-size board|720p|1080p, --record-fps 30|60.
    QString recordSize = QStringLiteral("board");
    int recordFps = 30;
    // --record-seconds N: the recording ends after N seconds (0: when stopped).
    int recordSeconds = 0;
    // --auto: the automatic ride starts once the route is set; a recording ends with it.
    bool autoRide = false;
    // --quit-at-end: the program ends, saving as at a confirmed close, when the recording ends
    // (with --auto: when the ride ends).
    bool quitAtEnd = false;

    // A run asked for on the command line (a route, a ride, a recording or the end with it):
    // nobody need be at hand to answer a message box (ScriptedReport).
    bool scripted() const { return !routeNumber.isEmpty() || !recordPath.isEmpty() || autoRide || quitAtEnd; }
};

struct CommandLineOutcome {
    // True: start the program; false: end at once with exitCode, after writing out (to
    // standard output) and error (to standard error).
    bool run = true;
    int exitCode = 0;
    QString out;
    QString error;
    // --edit N: the route editor alone, on route N (0..99999); -1 without it.
    int editRoute = -1;
    StartRequest request;
};

// Exit status for a command line the program does not understand.
inline constexpr int kUsageExitCode = 2;

// arguments as QCoreApplication::arguments() gives them (the program's name first). The
// texts Qt's parser writes itself (the usage line, the options' headings, its errors) follow
// the installed translation; the help's own texts are Japanese, the errors Japanese with the
// English beside them.
CommandLineOutcome parseCommandLine(const QStringList& arguments, const QString& version);
