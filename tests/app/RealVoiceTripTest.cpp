// The whole program on the real sound path, as a user runs it on a stock Debian: its own sound
// output, the engine it chooses (the built-in voice, with its voice file beside the settings
// file) and the reading stage. Route 3 of the demo is set on the keypad with its announcement
// file written in kanji (samples/tape-kanji, with its reading dictionary), and "送り" is pressed for every
// announcement while the default sink's monitor is recorded: speech must be heard after each press, as long
// as the demo's own kana said by the same voice. Skipped without a sound server, parec or MeCab.
#include "app/FareboardApp.h"
#include "audio/AudioSinkOutput.h"
#include "console/ConsoleWindow.h"
#include "fare/RouteState.h"
#include "reading/ReadingStage.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "tests/support/VoiceTrip.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace voicetrip;

TEST(RealSpeechWholeProgramTest, RouteThreeInKanjiIsSpokenAtEveryNextButton)
{
    if (!AudioSinkOutput(nullptr, true).waitForDevice())
        GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    const QStringList texts
        = announcementTexts(QStringLiteral(FAREBOARD_SOURCE_DIR "/samples/tape-kanji/3tp.csv"));
    const std::vector<qint64> expectedMs
        = spokenLengthsMs(announcementTexts(QStringLiteral(FAREBOARD_SOURCE_DIR "/samples/tape/3tp.csv")));

    FareboardApp::registerFonts();
    QTemporaryDir dir;
    AppConfig config;
    config.settingsPath = QDir(dir.path()).filePath(QStringLiteral("fareboard.in4"));
    bool ended = false;
    config.endProgram = [&] { ended = true; };
    auto app = std::make_unique<FareboardApp>(config);
    app->start();
    app->store().folders.fares = QStringLiteral(FAREBOARD_SOURCE_DIR "/samples/fares");
    app->store().folders.announcements = QStringLiteral(FAREBOARD_SOURCE_DIR "/samples/tape-kanji");
    ASSERT_TRUE(runEventsUntil([&] { return app->announcer().speechReady(); }, 5000));

    ConsoleWindow& console = app->console();
    const auto click = [&](const char* name) {
        auto* button = console.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    };
    // Route 3 from section 1 on the keypad, then リセット (the lamp test takes its 3 s).
    for (const char* key :
        {"CommandButton1(10)", "CommandButton1(3)", "CommandButton1(11)", "CommandButton1(1)"})
        click(key);
    click("Command1(1)");
    ASSERT_EQ(app->route().rowIndex, 0);
    ASSERT_EQ(app->announcer().lineCount(), texts.size());

    warmUpSink();
    MonitorRecording monitor;
    if (!monitor.start()) GTEST_SKIP() << "parec (pulseaudio-utils) not available";
    runEventsFor(800); // the capture stream settles
    std::vector<std::size_t> marks;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        marks.push_back(monitor.position());
        click("cmdTapeNext");
        runEventsFor(int(expectedMs[std::size_t(i)]) + 900); // heard, played out, a pause
    }
    marks.push_back(monitor.position());
    monitor.stop();
    writeWave(QDir(qEnvironmentVariable("FAREBOARD_ARTIFACTS", QDir::tempPath()))
                  .filePath(QStringLiteral("voice-trip-program.wav")),
        monitor.samples);
    EXPECT_EQ(app->announcer().position(), texts.size());
    EXPECT_TRUE(console.findChild<QWidget*>(QStringLiteral("grpQ_Tape"))->toolTip().isEmpty())
        << "every text could be read";
    expectEachAnnouncementSpoken(monitor.samples, marks, texts, expectedMs);

    // The close: the voice never holds it.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(console.close());
    EXPECT_TRUE(ended);
    app.reset();
}

} // namespace
