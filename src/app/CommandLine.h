#pragma once
// The program's command line: --help and --version answer and end the program before any
// window exists; anything else on the line is refused with one line and exit status 2.

#include <QString>
#include <QStringList>

struct CommandLineOutcome {
    // True: start the program; false: end at once with exitCode, after writing out (to
    // standard output) and error (to standard error).
    bool run = true;
    int exitCode = 0;
    QString out;
    QString error;
    // --edit N: the route editor alone, on route N (0..99999); -1 without it.
    int editRoute = -1;
};

// Exit status for a command line the program does not understand.
inline constexpr int kUsageExitCode = 2;

// arguments as QCoreApplication::arguments() gives them (the program's name first). The
// texts Qt's parser writes itself (the usage line, the options' headings, its errors) follow
// the installed translation; the program's own are Japanese with the English beside them.
CommandLineOutcome parseCommandLine(const QStringList& arguments, const QString& version);
