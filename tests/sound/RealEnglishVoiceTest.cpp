// The built-in voice on the real sound path with English in the lines: five announcements of
// Japanese followed by English, read by the reading stage, said by the engine through the real
// output (a PulseAudio null sink in CI) and recorded from the sink's monitor. The English run of
// each is said by espeak-ng's English voice: the phonemes said are those of `espeak-ng -v en -x`,
// and the sound handed to the output for it is as long and as loud where `espeak-ng -v en` is. Skipped
// when no sound server can be reached.
#include "audio/AudioSinkOutput.h"
#include "platform/Cp932.h"
#include "reading/ReadingStage.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "speech/EspeakEngine.h"
#include "tests/support/SoundFakes.h"
#include "tests/support/VoiceTrip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace voicetrip;
const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);

struct Line {
    const char* japanese;
    const char* english;
};
constexpr Line kLines[] = {
    {"次は、市役所前です。", "The next stop is Shiyakusho-mae."},
    {"次は、駅前です。", "The next stop is Ekimae."},
    {"お降りの方はお知らせください。", "Please press the button if you are getting off."},
    {"ICカードをご利用ください。", "Please touch your IC card."},
    {"このバスは3番のりばから発車します。", "This bus leaves from bus stop No. 3."},
};

// The real output, keeping what the voice hands it and when it is first played.
class TappedOutput final : public IAudioOutput {
public:
    explicit TappedOutput(AudioSinkOutput& out)
        : m_out(out)
    {
    }
    void open(const QString& alias, Pcm pcm) override
    {
        if (alias == kAlias) opened.push_back(pcm);
        m_out.open(alias, std::move(pcm));
    }
    void play(const QString& alias) override
    {
        m_out.play(alias);
        if (alias == kAlias && playedAtNs < 0) playedAtNs = clock.nsecsElapsed();
    }
    void stop(const QString& alias) override { m_out.stop(alias); }
    void close(const QString& alias) override { m_out.close(alias); }
    qint64 remainingMs(const QString& alias) const override { return m_out.remainingMs(alias); }

    std::vector<Pcm> opened;
    QElapsedTimer clock;
    qint64 playedAtNs = -1;

private:
    AudioSinkOutput& m_out;
};

QString run(const QStringList& args, QByteArray* raw = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), args);
    if (!p.waitForFinished(10000)) return {};
    if (raw) *raw = p.readAllStandardOutput();
    return raw ? QString() : QString::fromUtf8(p.readAllStandardOutput());
}

// espeak-ng's English phonemes of text, as its command line prints them, on one line.
QString englishPhonemes(const QString& text)
{
    return run({QStringLiteral("-v"), QStringLiteral("en"), QStringLiteral("-q"), QStringLiteral("-x"), text})
        .simplified();
}

// espeak-ng's English synthesis of text, 16-bit samples (its wave header's sizes are those of a
// stream, so the data is taken from byte 44 on).
std::vector<short> englishSamples(const QString& text)
{
    QByteArray wav;
    run({QStringLiteral("-v"), QStringLiteral("en"), QStringLiteral("--stdout"), text}, &wav);
    std::vector<short> out;
    if (wav.size() <= 44) return out;
    out.resize(std::size_t(wav.size() - 44) / 2);
    std::memcpy(out.data(), wav.constData() + 44, out.size() * 2);
    return out;
}

// The span from the first sample over the silence threshold to the last, in samples.
template <class T> std::pair<std::size_t, std::size_t> soundingSpan(const T* s, std::size_t n, double quiet)
{
    std::size_t first = 0;
    while (first < n && std::abs(double(s[first])) <= quiet)
        ++first;
    std::size_t last = n;
    while (last > first && std::abs(double(s[last - 1])) <= quiet)
        --last;
    return {first, last};
}

// The loudness of each 10 ms of s.
template <class T> std::vector<double> envelope(const T* s, std::size_t n, int rate, double scale)
{
    const auto window = std::size_t(rate / 100);
    std::vector<double> out;
    for (std::size_t at = 0; at + window <= n; at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i)
            sum += double(s[i]) * scale * double(s[i]) * scale;
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    double ma = 0;
    double mb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(n);
    mb /= double(n);
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// An announcement folder with route 3's file of the given lines.
QString writeAnnouncements(const QTemporaryDir& dir, const QStringList& texts)
{
    QString csv;
    for (const QString& t : texts)
        csv += u'"' + t + QStringLiteral("\",0,0\r\n");
    QFile f(QDir(dir.path()).filePath(QStringLiteral("3tp.csv")));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(csv).value());
    return dir.path() + u'/';
}

TEST(RealSpeechBuiltInEnglishTest, FiveEnglishLinesAreSaidByTheEnglishVoiceThroughTheRealOutput)
{
    AudioSinkOutput out;
    out.waitForDevice();
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    if (englishPhonemes(QStringLiteral("stop")).isEmpty()) GTEST_SKIP() << "espeak-ng is not installed";
    QStringList texts;
    for (const Line& l : kLines)
        texts << QString::fromUtf8(l.japanese) + QString::fromUtf8(l.english);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = writeAnnouncements(dir, texts);

    OptionStore options;
    FakeSoundPlayer chimes;
    FakeFrame frame;
    TappedOutput tapped(out);
    EspeakEngine engine(tapped);
    engine.setPhonemeTrace(true);
    Announcer announcer(options, chimes, engine, frame);
    announcer.startSpeech();
    ASSERT_TRUE(runEventsUntil([&] { return announcer.speechReady(); }, 3000));
    announcer.loadAnnouncements(folder, QStringLiteral("3"));
    ASSERT_TRUE(frame.buttonsEnabled);

    warmUpSink();
    MonitorRecording monitor;
    if (!monitor.start()) GTEST_SKIP() << "parec (pulseaudio-utils) not available";
    runEventsFor(800); // the capture stream settles
    std::vector<std::size_t> marks;
    std::vector<qint64> handedMs;
    for (const Line& line : kLines) {
        const QString english = QString::fromUtf8(line.english);
        SCOPED_TRACE(english.toStdString());
        marks.push_back(monitor.position());
        const std::size_t before = tapped.opened.size();
        announcer.announceNext();
        ASSERT_TRUE(runEventsUntil([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 15000));
        runEventsFor(400); // the device plays out; a pause between stops
        ASSERT_EQ(tapped.opened.size(), before + 1) << "one sound on the voice's channel";
        const Pcm& pcm = tapped.opened.back();
        handedMs.push_back(pcm.durationMs());

        const QList<EspeakEngine::SpokenRun>& said = engine.lastSpoken();
        ASSERT_EQ(said.size(), 2);
        EXPECT_EQ(said[0].voice, QStringLiteral("ja"));
        EXPECT_EQ(said[1].voice, QStringLiteral("en"));
        EXPECT_EQ(said[1].text, english);
        EXPECT_EQ(said[1].phonemes.simplified(), englishPhonemes(english));
        // The English run's sound is espeak-ng's own English synthesis of it: as long, from its
        // first sound to its last, and as loud where that is.
        const std::vector<short> expected = englishSamples(english);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(std::size_t(said[1].offset + said[1].samples), pcm.samples.size());
        const float* run = pcm.samples.data() + said[1].offset;
        const auto [runFrom, runTo] = soundingSpan(run, std::size_t(said[1].samples), 100.0 / 32768.0);
        const auto [cliFrom, cliTo] = soundingSpan(expected.data(), expected.size(), 100.0);
        const double runMs = 1000.0 * double(runTo - runFrom) / pcm.sampleRate;
        const double cliMs = 1000.0 * double(cliTo - cliFrom) / pcm.sampleRate;
        const double r = correlation(envelope(run + runFrom, runTo - runFrom, pcm.sampleRate, 1.0),
            envelope(expected.data() + cliFrom, cliTo - cliFrom, pcm.sampleRate, 1.0 / 32768.0));
        std::printf(
            "%-50s %5lld ms of sound; the English from %5.0f ms: %5.0f ms (espeak-ng -v en: %5.0f ms), "
            "loudness alike r = %.3f\n",
            english.toStdString().c_str(), static_cast<long long>(pcm.durationMs()),
            1000.0 * double(said[1].offset) / pcm.sampleRate, runMs, cliMs, r);
        EXPECT_NEAR(runMs, cliMs, 0.02 * cliMs);
        EXPECT_GT(r, 0.9);
    }
    marks.push_back(monitor.position());
    monitor.stop();
    announcer.release();
    writeWave(QDir(qEnvironmentVariable("FAREBOARD_ARTIFACTS", QDir::tempPath()))
                  .filePath(QStringLiteral("voice-english.wav")),
        monitor.samples);
    // Heard where each line was asked for, as long as the sound handed to the output.
    expectEachAnnouncementSpoken(monitor.samples, marks, texts, handedMs);
}

// Figures, not limits: from "送り" to the voice's first sound handed to the output and taken by
// the sound server, for the five lines with their English and for their Japanese alone.
TEST(RealSpeechBuiltInEnglishTest, FromTheNextButtonToTheFirstSampleWithAndWithoutEnglish)
{
    AudioSinkOutput out;
    out.waitForDevice();
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (start scripts/sound-server.sh)";
    if (!ReadingStage().available())
        GTEST_SKIP() << "MeCab or its dictionary is missing (scripts/install-deps.sh)";
    QStringList texts;
    for (int round = 0; round < 4; ++round)
        for (const Line& l : kLines) {
            texts << QString::fromUtf8(l.japanese) + QString::fromUtf8(l.english);
            texts << QString::fromUtf8(l.japanese);
        }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = writeAnnouncements(dir, texts);
    OptionStore options;
    FakeSoundPlayer chimes;
    FakeFrame frame;
    TappedOutput tapped(out);
    EspeakEngine engine(tapped);
    Announcer announcer(options, chimes, engine, frame);
    announcer.startSpeech();
    ASSERT_TRUE(runEventsUntil([&] { return announcer.speechReady(); }, 3000));
    announcer.loadAnnouncements(folder, QStringLiteral("3"));
    // MeCab is loaded before the figures are taken.
    ASSERT_TRUE(ReadingStage().available());
    runEventsFor(500);

    std::vector<double> handed[2];
    std::vector<double> taken[2];
    for (qsizetype i = 0; i < texts.size(); ++i) {
        tapped.playedAtNs = -1;
        tapped.clock.start();
        announcer.announceNext();
        ASSERT_TRUE(runEventsUntil([&] { return tapped.playedAtNs >= 0; }, 3000));
        const bool wasTaken = runEventsUntil([&] { return out.processedUSecs(kAlias) > 0; }, 3000);
        EXPECT_TRUE(wasTaken) << "the sound server never took the voice";
        if (i >= 2) { // the first of each kind loads what it needs
            handed[i % 2].push_back(double(tapped.playedAtNs) / 1e6);
            taken[i % 2].push_back(double(tapped.clock.nsecsElapsed()) / 1e6);
        }
        announcer.stopAnnouncement();
        runEventsFor(150);
    }
    announcer.release();
    const char* kinds[] = {"with English", "Japanese alone"};
    for (int k = 0; k < 2; ++k) {
        std::sort(handed[k].begin(), handed[k].end());
        std::sort(taken[k].begin(), taken[k].end());
        std::printf("%-15s 送り to the first sound handed to the output: median %.1f max %.1f ms; taken by "
                    "the sound server: median %.1f max %.1f ms (%zu lines)\n",
            kinds[k], handed[k][handed[k].size() / 2], handed[k].back(), taken[k][taken[k].size() / 2],
            taken[k].back(), taken[k].size());
    }
}

} // namespace
