// Not a benchmark: the whole program over the demo's route 3 written in kanji, every
// announcement read into spoken kana for a kana-only engine, for /usr/bin/time -v (the memory of
// the program with MeCab's dictionary in use; --kanji-engine for the same trip without it).
// Prints each spoken text and the time the announcements took.
#include "app/FareboardApp.h"
#include "sound/Announcer.h"
#include "tests/support/SoundFakes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FareboardApp::registerFonts();
    QTemporaryDir dir;
    FakeSpeech speech;
    // --kanji-engine: an engine that reads kanji itself, so nothing is read (the baseline).
    speech.kanji = QCoreApplication::arguments().contains(QStringLiteral("--kanji-engine"));
    AppConfig config;
    config.settingsPath = QDir(dir.path()).filePath(QStringLiteral("probe.in4"));
    config.speechEngine = &speech;
    FareboardApp fareboard(config);
    fareboard.start();
    QTimer::singleShot(200, &app, [&] {
        Announcer& announcer = fareboard.announcer();
        announcer.loadAnnouncements(QStringLiteral(FB_SAMPLE_KANJI_TAPE_DIR "/"), QStringLiteral("3"));
        QElapsedTimer reading;
        reading.start();
        for (qint32 i = 0; i < announcer.lineCount(); ++i)
            announcer.announceNext();
        const qint64 ns = reading.nsecsElapsed();
        for (const QString& line : speech.log)
            if (line.startsWith(QStringLiteral("speak "))) std::printf("%s\n", line.toUtf8().constData());
        std::printf("%d announcements read and handed to the engine in %.2f ms\n", int(announcer.lineCount()),
            double(ns) / 1e6);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
