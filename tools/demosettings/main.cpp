// fareboard-demo-settings OUT [SAMPLESDIR]: writes a settings file for the demo data in
// SAMPLESDIR, unless OUT already exists (a settings file is never overwritten). Without
// SAMPLESDIR, the installed demo data: ../share/fareboard/samples from the tool's folder.
#include "settings/DemoSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Returns 1 after printing, so that a case can end with return fail(...). Exit code 2 is kept for
// a wrong command line.
int fail(const QString& text)
{
    std::fprintf(stderr, "fareboard-demo-settings: %s\n", qPrintable(text));
    return 1;
}

} // namespace

// writeFile() hands back one status, and the switch turns it into a message and an exit code.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // A first argument with a leading dash, such as --help, prints the usage instead of becoming
    // the name of a file.
    if (args.size() < 1 || args.size() > 2 || args[0].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr,
            "usage: fareboard-demo-settings OUT [SAMPLESDIR]\n"
            "  Writes the settings file OUT (e.g. fareboard.in4 beside the program) so that the\n"
            "  program starts with the demo data in SAMPLESDIR (default: the installed demo,\n"
            "  ../share/fareboard/samples from this tool's folder). An existing OUT is left as\n"
            "  it is.\n");
        return 2;
    }
    const QString& out = args[0];
    // The default follows the tool's own folder, not the current directory: a tool in
    // /opt/demo/bin looks in /opt/demo/share/fareboard/samples. applicationDirPath() needs the
    // QCoreApplication made above.
    const QString samples = args.size() == 2 ? args[1]
                                             : QDir::cleanPath(QCoreApplication::applicationDirPath()
                                                 + QStringLiteral("/../share/fareboard/samples"));

    using Status = demosettings::FileOutcome::Status;
    const demosettings::FileOutcome outcome = demosettings::writeFile(out, samples, QDate::currentDate());
    switch (outcome.status) {
    // Not a failure: a script can run the tool a second time and still get exit code 0.
    case Status::Exists:
        std::printf("fareboard-demo-settings: %s exists; left as it is\n", qPrintable(out));
        return 0;
    case Status::NoSamples:
        return fail(QStringLiteral("no demo data folder %1").arg(samples));
    case Status::MissingFiles:
        return fail(QStringLiteral("the demo data in %1 lacks %2")
                        .arg(samples, outcome.missing.join(QStringLiteral(", "))));
    case Status::PathTooLong:
        return fail(QStringLiteral("a path of %1 is too long for the settings file").arg(samples));
    case Status::WriteFailed:
        return fail(QStringLiteral("cannot write %1: %2").arg(out, outcome.why));
    // Leaves the switch for the success message below; the other cases return from inside it.
    case Status::Written:
        break;
    }
    std::printf("fareboard-demo-settings: wrote %s for the demo in %s\n", qPrintable(out),
        qPrintable(QDir(samples).absolutePath()));
    return 0;
}
