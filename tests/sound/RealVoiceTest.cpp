// The built-in voice on the real sound path: trips along the demo's route 3 with its announcement
// file in kana as shipped (samples/tape) and written in kanji (samples/tape-kanji, with its reading
// dictionary), announcement by announcement, recorded from the default sink's monitor (a PulseAudio
// null sink in CI) and checked for speech where each announcement should be, as long as the expected
// kana said by the same voice (kanji named one by one in English, or words left out, are not), and
// for what the voice was given: the expected kana's phonemes, each particle は said "wa". Skipped when
// no sound server can be reached. The recordings are written to FAREBOARD_ARTIFACTS (or the temporary
// folder) as voice-trip.wav and voice-trip-kana.wav for listening.
#include "audio/AudioSinkOutput.h"
#include "platform/Cp932.h"
#include "reading/ReadingStage.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "speech/EspeakEngine.h"
#include "tests/support/DemoRouteThree.h"
#include "tests/support/SoundFakes.h"
#include "tests/support/VoiceTrip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace voicetrip;
const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);

QStringList listOf(const std::array<const char*, 21>& texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A trip along route 3 with the announcement file of folder, every announcement said to its end
// while the monitor records: heard where each should be, as long as expectedMs; returns the
// texts the voice was given. The recording is written as wave.
QStringList tripOnRouteThree(
    AudioSinkOutput& out, const QString& folder, const std::vector<qint64>& expectedMs, const QString& wave)
{
    const QStringList texts = announcementTexts(folder + QStringLiteral("/3tp.csv"));
    OptionStore options;
    FakeSoundPlayer chimes; // the chimes are not what is listened for here
    FakeFrame frame;
    EspeakEngine voice(out);
    HandedTexts engine(voice);
    Announcer announcer(options, chimes, engine, frame);
    announcer.startSpeech();
    EXPECT_TRUE(runEventsUntil([&] { return announcer.speechReady(); }, 3000));
    announcer.loadAnnouncements(folder + u'/', QStringLiteral("3"));
    EXPECT_TRUE(frame.buttonsEnabled);
    // What the start-up said in the tool tip (the engine starting, then up) is not the reading's.
    frame.toolTips.clear();

    warmUpSink();
    MonitorRecording monitor;
    if (!monitor.start()) {
        ADD_FAILURE() << "parec (pulseaudio-utils) not available";
        return {};
    }
    runEventsFor(800); // the capture stream settles
    std::vector<std::size_t> marks;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        marks.push_back(monitor.position());
        announcer.announceNext();
        EXPECT_TRUE(runEventsUntil([&] { return voice.status() == ISpeechEngine::kStatusReady; }, 15000));
        runEventsFor(400); // the device plays out; a pause between stops
    }
    marks.push_back(monitor.position());
    monitor.stop();
    announcer.release();
    EXPECT_TRUE(frame.toolTips.isEmpty())
        << "every text could be read: " << frame.toolTips.join(u' ').toStdString();
    writeWave(
        QDir(qEnvironmentVariable("FAREBOARD_ARTIFACTS", QDir::tempPath())).filePath(wave), monitor.samples);

    QStringList readings;
    for (qsizetype i = 0; i < texts.size(); ++i)
        readings << texts[i] + QStringLiteral(" → ") + engine.texts.value(i);
    expectEachAnnouncementSpoken(monitor.samples, marks, readings, expectedMs);
    return engine.texts;
}

TEST(RealSpeechBuiltInVoiceTest, ATripOnRouteThreeIsSpokenWhereEachAnnouncementShouldBe)
{
    AudioSinkOutput out;
    out.waitForDevice();
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    const QStringList handKana = announcementTexts(QStringLiteral(FB_SAMPLE_TAPE_DIR "/3tp.csv"));
    const QStringList handed = tripOnRouteThree(out, QStringLiteral(FB_SAMPLE_KANJI_TAPE_DIR),
        spokenLengthsMs(handKana), QStringLiteral("voice-trip.wav"));
    expectSaidAs(handed, listOf(demoroutethree::kKanjiFileSpoken));
}

// The demo's route 3 as shipped, in kana: each particle は said "wa", not "ha" as written.
TEST(RealSpeechBuiltInVoiceTest, RouteThreeInKanaIsSaidWithWaForEveryParticle)
{
    AudioSinkOutput out;
    out.waitForDevice();
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    const QStringList expected = listOf(demoroutethree::kKanaFileSpoken);
    const QStringList handed = tripOnRouteThree(out, QStringLiteral(FB_SAMPLE_TAPE_DIR),
        spokenLengthsMs(expected), QStringLiteral("voice-trip-kana.wav"));
    expectSaidAs(handed, expected);
}

} // namespace

namespace {

// The real output, noting when the voice's sound is handed to it.
class TimedOutput final : public IAudioOutput {
public:
    explicit TimedOutput(AudioSinkOutput& out)
        : m_out(out)
    {
    }
    void open(const QString& alias, Pcm pcm) override { m_out.open(alias, std::move(pcm)); }
    void play(const QString& alias) override
    {
        m_out.play(alias);
        if (alias == kAlias && playedAtNs < 0) playedAtNs = clock.nsecsElapsed();
    }
    void stop(const QString& alias) override { m_out.stop(alias); }
    void close(const QString& alias) override { m_out.close(alias); }
    qint64 remainingMs(const QString& alias) const override { return m_out.remainingMs(alias); }

    QElapsedTimer clock;
    qint64 playedAtNs = -1;

private:
    AudioSinkOutput& m_out;
};

// Figures, not limits: how soon the voice is up, and how soon after "送り" its first sound is
// handed to the output and taken by the sound server.
TEST(RealSpeechBuiltInVoiceTest, FromTheNextButtonToTheFirstSampleLeavingTheProgram)
{
    AudioSinkOutput out;
    out.waitForDevice();
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    // Read into kana on the way, as a user's file is.
    const QStringList texts = announcementTexts(QStringLiteral(FB_SAMPLE_KANJI_TAPE_DIR "/3tp.csv"));
    OptionStore options;
    FakeSoundPlayer chimes;
    FakeFrame frame;
    TimedOutput timed(out);
    EspeakEngine engine(timed);
    Announcer announcer(options, chimes, engine, frame);
    announcer.startSpeech();
    ASSERT_TRUE(runEventsUntil([&] { return announcer.speechReady(); }, 3000));
    std::printf("engine ready %lld ms after it was started\n", static_cast<long long>(engine.startMs()));
    announcer.loadAnnouncements(QStringLiteral(FB_SAMPLE_KANJI_TAPE_DIR "/"), QStringLiteral("3"));
    runEventsFor(500);

    std::vector<double> handedMs;
    std::vector<double> takenMs;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        timed.playedAtNs = -1;
        timed.clock.start();
        announcer.announceNext();
        ASSERT_TRUE(runEventsUntil([&] { return timed.playedAtNs >= 0; }, 3000));
        // The sink is made at the hand-over; it takes its first data from the event loop.
        const bool taken = runEventsUntil([&] { return out.processedUSecs(kAlias) > 0; }, 3000);
        EXPECT_TRUE(taken) << "the sound server never took the voice";
        handedMs.push_back(double(timed.playedAtNs) / 1e6);
        takenMs.push_back(double(timed.clock.nsecsElapsed()) / 1e6);
        announcer.stopAnnouncement();
        runEventsFor(150);
    }
    // The first reading loads MeCab's dictionary.
    std::printf(
        "first announcement: handed to the output after %.1f ms, taken by the sound server after %.1f ms\n",
        handedMs.front(), takenMs.front());
    std::sort(handedMs.begin(), handedMs.end());
    std::sort(takenMs.begin(), takenMs.end());
    std::printf("送り to the first sound handed to the output: min %.1f median %.1f max %.1f ms\n",
        handedMs.front(), handedMs[handedMs.size() / 2], handedMs.back());
    std::printf("送り to the sound server taking it: min %.1f median %.1f max %.1f ms (%zu announcements)\n",
        takenMs.front(), takenMs[takenMs.size() / 2], takenMs.back(), takenMs.size());
    announcer.release();
}

} // namespace
