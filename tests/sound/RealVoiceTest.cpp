// The built-in voice on the real sound path: a trip along the demo's route 3 with its
// announcement file written in kanji, announcement by announcement, recorded from the default
// sink's monitor (a PulseAudio null sink in CI) and checked for speech where each announcement
// should be, as long as the demo's own kana said by the same voice (kanji named one by one in
// English, or words left out, are not). Skipped when no sound server can be reached. The recording is written
// to FAREBOARD_ARTIFACTS (or the working folder) as voice-trip.wav for listening.
#include "Announcer.h"
#include "AudioSinkOutput.h"
#include "Cp932.h"
#include "EspeakEngine.h"
#include "OptionStore.h"
#include "PcmMeasures.h"
#include "ReadingStage.h"
#include "RunEvents.h"
#include "SoundFakes.h"
#include "SoundFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kRecordRate = 22050;
const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);

// parec on the default sink's monitor, mono float samples, read as they come.
class MonitorRecording {
public:
    bool start()
    {
        m_parec.start(QStringLiteral("parec"),
            {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(kRecordRate),
                QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=5")});
        if (!m_parec.waitForStarted(3000)) return false;
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, [this] { take(); });
        return true;
    }
    // Samples recorded so far (what has arrived).
    std::size_t position()
    {
        take();
        return samples.size();
    }
    void stop()
    {
        take();
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
    std::vector<float> samples;

private:
    void take()
    {
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype whole = m_pending.size() / qsizetype(sizeof(float));
        const std::size_t at = samples.size();
        samples.resize(at + std::size_t(whole));
        std::memcpy(samples.data() + at, m_pending.constData(), std::size_t(whole) * sizeof(float));
        m_pending.remove(0, whole * qsizetype(sizeof(float)));
    }
    QProcess m_parec;
    QByteArray m_pending;
};

void writeWave(const QString& path, const std::vector<float>& samples)
{
    std::vector<qint16> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = qint16(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    const auto dataBytes = quint32(pcm.size() * 2);
    QByteArray out("RIFF");
    auto u32 = [&](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRecordRate);
    u32(kRecordRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(reinterpret_cast<const char*>(pcm.data()), qsizetype(dataBytes));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(out);
}

// The demo's route 3 announcement file, as the program reads it (CP932).
QStringList routeThreeAnnouncements()
{
    QFile file(QStringLiteral(FB_SAMPLE_TAPE_DIR "/3tp.csv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = cp932::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList texts;
    for (const QString& line : lines)
        texts << line.section(u'"', 1, 1);
    return texts;
}

// Route 3's announcements as a user writes them, in kanji: the demo's kana file's lines with the
// stop names of its fare table (samples/routes/3.csv).
const QStringList kRouteThreeInKanji = {
    QStringLiteral("このバスは、空港連絡線です。"),
    QStringLiteral("次は、市役所前です。"),
    QStringLiteral("次は、中央通りです。"),
    QStringLiteral("次は、県庁前です。"),
    QStringLiteral("次は、県民文化会館・県立美術館前です。"),
    QStringLiteral("次は、港町です。"),
    QStringLiteral("次は、港町二丁目です。"),
    QStringLiteral("次は、フェリーターミナル入口です。"),
    QStringLiteral("次は、海浜公園です。"),
    QStringLiteral("次は、海浜公園南です。"),
    QStringLiteral("次は、潮見橋です。"),
    QStringLiteral("次は、潮見です。"),
    QStringLiteral("次は、臨海工業地帯東口です。"),
    QStringLiteral("次は、新港です。"),
    QStringLiteral("次は、物流センター前です。"),
    QStringLiteral("次は、空港通りです。"),
    QStringLiteral("次は、空港通り北です。"),
    QStringLiteral("次は、空港南です。"),
    QStringLiteral("次は、空港貨物地区です。"),
    QStringLiteral("次は、国際空港第一ターミナルです。"),
    QStringLiteral("次は、終点、国際空港第二ターミナルビル前です。"),
};

QByteArray announcementFile(const QStringList& texts)
{
    QString csv;
    for (const QString& text : texts)
        csv += QStringLiteral("\"%1\",0,1\r\n").arg(text);
    return cp932::encode(csv).value();
}

// The length of each text as the built-in voice says it, made apart from any sound device.
std::vector<qint64> spokenLengthsMs(const QStringList& texts)
{
    ManualTime clock;
    FakeAudioOutput audio(clock);
    EspeakEngine engine(audio);
    bool up = false;
    engine.create([&](bool ok) { up = ok; });
    EXPECT_TRUE(runEventsUntil([&] { return up; }, 5000));
    std::vector<qint64> lengths;
    for (const QString& text : texts) {
        std::size_t seen = audio.opened.size();
        engine.speak(text);
        qint64 length = 0;
        // Each piece as it comes, heard to its end at once on the manual clock.
        while (
            runEventsUntil(
                [&] { return audio.opened.size() > seen || engine.status() == ISpeechEngine::kStatusReady; },
                3000)
            && audio.opened.size() > seen) {
            const qint64 ms = audio.opened[seen++].second.durationMs();
            length += ms;
            clock.now += ms;
        }
        lengths.push_back(length);
    }
    engine.release();
    return lengths;
}

TEST(RealSpeechBuiltInVoiceTest, ATripOnRouteThreeIsSpokenWhereEachAnnouncementShouldBe)
{
    AudioSinkOutput out;
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    const QStringList texts = kRouteThreeInKanji;
    const QStringList handKana = routeThreeAnnouncements();
    ASSERT_EQ(handKana.size(), texts.size());
    const std::vector<qint64> expectedMs = spokenLengthsMs(handKana);

    QTemporaryDir dir;
    fixtures::writeFile(dir.path(), QStringLiteral("3tp.csv"), announcementFile(texts));
    OptionStore options;
    FakeSoundPlayer chimes; // the chimes are not what is listened for here
    FakeFrame frame;
    EspeakEngine engine(out);
    Announcer announcer(options, chimes, engine, frame);
    announcer.startSpeech();
    ASSERT_TRUE(runEventsUntil([&] { return announcer.speechReady(); }, 3000));
    announcer.loadAnnouncements(dir.path() + QDir::separator(), QStringLiteral("3"));
    ASSERT_TRUE(frame.buttonsEnabled);

    MonitorRecording monitor;
    if (!monitor.start()) GTEST_SKIP() << "parec (pulseaudio-utils) not available";
    runEventsFor(800); // the capture stream settles
    std::vector<std::size_t> marks;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        marks.push_back(monitor.position());
        announcer.announceNext();
        EXPECT_TRUE(runEventsUntil([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 15000));
        runEventsFor(400); // the device plays out; a pause between stops
    }
    marks.push_back(monitor.position());
    monitor.stop();
    announcer.release();
    EXPECT_TRUE(frame.toolTips.isEmpty())
        << "every text could be read: " << frame.toolTips.join(u' ').toStdString();
    writeWave(QDir(qEnvironmentVariable("FAREBOARD_ARTIFACTS", QDir::currentPath()))
                  .filePath(QStringLiteral("voice-trip.wav")),
        monitor.samples);

    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE((texts[i] + QStringLiteral(" → ") + ReadingStage().read(texts[i]).kana).toStdString());
        const std::size_t from = marks[std::size_t(i)];
        const std::size_t to = std::min(marks[std::size_t(i) + 1], monitor.samples.size());
        ASSERT_LT(from, to);
        const std::vector<float> window(
            monitor.samples.begin() + std::ptrdiff_t(from), monitor.samples.begin() + std::ptrdiff_t(to));
        const auto stretches = pcmmeasures::soundingStretches(window, kRecordRate, 0.01, 400.0);
        ASSERT_FALSE(stretches.empty()) << "nothing heard for announcement " << i + 1;
        const double onsetMs = stretches.front().startMs;
        const double spokenMs = stretches.back().endMs - onsetMs;
        std::printf(
            "announcement %2lld: heard %4.0f ms after the button, for %5.0f ms (the demo's kana: %lld ms)\n",
            static_cast<long long>(i + 1), onsetMs, spokenMs,
            static_cast<long long>(expectedMs[std::size_t(i)]));
        EXPECT_LT(onsetMs, 500.0);
        // As long as the hand-written kana: kanji named in English, or left out, are not.
        EXPECT_GT(spokenMs, 0.75 * double(expectedMs[std::size_t(i)]));
        EXPECT_LT(spokenMs, 1.3 * double(expectedMs[std::size_t(i)]) + 150.0);
    }
}

} // namespace

namespace {

// Figures, not limits: how soon the voice is up, and how soon after "送り" its first sound is
// handed to the output and taken by the sound server.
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

TEST(RealSpeechBuiltInVoiceTest, FromTheNextButtonToTheFirstSampleLeavingTheProgram)
{
    AudioSinkOutput out;
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    const QStringList texts = kRouteThreeInKanji; // read into kana on the way, as a user's file is
    QTemporaryDir dir;
    fixtures::writeFile(dir.path(), QStringLiteral("3tp.csv"), announcementFile(texts));
    OptionStore options;
    FakeSoundPlayer chimes;
    FakeFrame frame;
    TimedOutput timed(out);
    EspeakEngine engine(timed);
    Announcer announcer(options, chimes, engine, frame);
    announcer.startSpeech();
    ASSERT_TRUE(runEventsUntil([&] { return announcer.speechReady(); }, 3000));
    std::printf("engine ready %lld ms after it was started\n", static_cast<long long>(engine.startMs()));
    announcer.loadAnnouncements(dir.path() + QDir::separator(), QStringLiteral("3"));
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
