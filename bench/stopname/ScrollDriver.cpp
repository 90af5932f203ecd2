// Shows a long name on a visible sign and lets it scroll for a number of seconds, then reports
// the processor time used. Usage: stopname_scroll_driver [seconds] [scrollSpeed]
#include "stopname/StopNameSign.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    StopNameSign sign;
    sign.setScrollSpeed(argc > 2 ? qint16(std::atoi(argv[2])) : 200);
    sign.setScrollStartWait(0);
    sign.setPrefixMode(1);
    sign.show();
    sign.setStopName(QStringLiteral("市立中央総合病院前・県庁北口バスのりば"));

    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    rusage after {};
    getrusage(RUSAGE_SELF, &after);

    const auto usec = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    const double cpu
        = (usec(after.ru_utime) - usec(before.ru_utime)) + (usec(after.ru_stime) - usec(before.ru_stime));
    std::printf("scrolled %d s: cpu %.1f ms = %.3f %% of one core; strip left %d, scrolling %d\n", seconds,
        cpu / 1000.0, cpu / (seconds * 1e6) * 100.0, sign.stripLeft(), int(sign.isScrolling()));
    return 0;
}
