#pragma once
// The built-in voice heard on the real sound path: the default sink's monitor recorded with
// parec, a recording written as a wave file for listening, the texts of an announcement file,
// the check that each announcement was spoken where and as long as it should be, and the check
// of what the voice was given against what it should say, by espeak-ng's phonemes.

#include "audio/AudioSinkOutput.h"
#include "platform/Cp932.h"
#include "reading/BuiltInVoiceText.h"
#include "speech/EspeakEngine.h"
#include "speech/SpeechEngine.h"
#include "tests/support/PcmMeasures.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SoundFakes.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace voicetrip {

constexpr int kRecordRate = 22050;

// parec on the default sink's monitor, mono float samples at kRecordRate, read as they come.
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

// A freshly started sound server plays the first stream it is given in a burst (about 400 ms of
// it at once on the null sink); a second of silence through an output of its own takes that
// before anything is recorded.
inline void warmUpSink()
{
    AudioSinkOutput out;
    out.waitForDevice();
    Pcm silence;
    silence.sampleRate = kRecordRate;
    silence.channels = 1;
    silence.samples.assign(std::size_t(kRecordRate), 0.0f);
    out.open(QStringLiteral("warm-up"), std::move(silence));
    out.play(QStringLiteral("warm-up"));
    runEventsUntil([&] { return out.remainingMs(QStringLiteral("warm-up")) == 0; }, 3000);
    runEventsFor(200);
}

inline void writeWave(const QString& path, const std::vector<float>& samples)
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

// The texts of an announcement file (CP932), e.g. the demo's samples/tape/3tp.csv.
inline QStringList announcementTexts(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = cp932::decode(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QStringList texts;
    for (const QString& line : lines)
        texts << line.section(u'"', 1, 1);
    return texts;
}

// The length of each text as the built-in voice says it, made apart from any sound device.
inline std::vector<qint64> spokenLengthsMs(const QStringList& texts)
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

// Checks the recording between each pair of marks (the samples recorded when each announcement
// was asked for, and a last one at the end): speech starts soon after its mark and is as long
// as expectedMs says (the same announcement said from hand-written kana), within a margin that
// kanji named in English, or words left out, fall outside. Prints what was heard.
inline void expectEachAnnouncementSpoken(const std::vector<float>& samples,
    const std::vector<std::size_t>& marks, const QStringList& texts, const std::vector<qint64>& expectedMs)
{
    ASSERT_EQ(marks.size(), std::size_t(texts.size()) + 1);
    ASSERT_EQ(expectedMs.size(), std::size_t(texts.size()));
    // The sink is shared by every program of the sound server: sound before the first
    // announcement is someone else's, and would be taken for the voice.
    const std::vector<float> before(
        samples.begin(), samples.begin() + std::ptrdiff_t(std::min(marks[0], samples.size())));
    ASSERT_TRUE(pcmmeasures::soundingStretches(before, kRecordRate, 0.01, 0.0).empty())
        << "something else sounds on the default sink: the recording cannot be judged";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const std::size_t from = marks[std::size_t(i)];
        const std::size_t to = std::min(marks[std::size_t(i) + 1], samples.size());
        ASSERT_LT(from, to);
        const std::vector<float> window(
            samples.begin() + std::ptrdiff_t(from), samples.begin() + std::ptrdiff_t(to));
        const auto stretches = pcmmeasures::soundingStretches(window, kRecordRate, 0.01, 400.0);
        ASSERT_FALSE(stretches.empty()) << "nothing heard for announcement " << i + 1;
        const double onsetMs = stretches.front().startMs;
        const double spokenMs = stretches.back().endMs - onsetMs;
        const double expected = double(expectedMs[std::size_t(i)]);
        std::printf("announcement %2lld: heard %4.0f ms after the button, for %5.0f ms (the hand-written "
                    "kana: %.0f ms)\n",
            static_cast<long long>(i + 1), onsetMs, spokenMs, expected);
        EXPECT_LT(onsetMs, 500.0);
        EXPECT_GT(spokenMs, 0.75 * expected);
        EXPECT_LT(spokenMs, 1.3 * expected + 150.0);
    }
}

// A speech engine that notes each text handed to it and passes everything on.
class HandedTexts final : public ISpeechEngine {
public:
    explicit HandedTexts(ISpeechEngine& engine)
        : m_engine(engine)
    {
    }
    void create(std::function<void(bool ok)> ready) override { m_engine.create(std::move(ready)); }
    void speak(const QString& text) override
    {
        texts << text;
        m_engine.speak(text);
    }
    void stop() override { m_engine.stop(); }
    qint32 status() const override { return m_engine.status(); }
    bool readsKanji() const override { return m_engine.readsKanji(); }
    SpeechFailure failure() const override { return m_engine.failure(); }
    void release() override { m_engine.release(); }
    QStringList engineNames() const override { return m_engine.engineNames(); }
    QStringList voiceNames() const override { return m_engine.voiceNames(); }
    SpeechSettings settings() const override { return m_engine.settings(); }
    void setSettings(const SpeechSettings& settings) override { m_engine.setSettings(settings); }

    QStringList texts;

private:
    ISpeechEngine& m_engine;
};

// espeak-ng's Japanese phonemes of text as the built-in voice is given it (builtinvoice::speakableText), with
// the stress marks and the breaks between words and clauses left out; empty when espeak-ng
// (scripts/install-deps.sh) does not run.
inline QString phonemes(const QString& text)
{
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"),
        {QStringLiteral("-v"), QStringLiteral("ja"), QStringLiteral("-q"), QStringLiteral("-x"),
            builtinvoice::speakableText(text)});
    if (!espeak.waitForFinished(30000) || espeak.exitCode() != 0) return {};
    QString heard = QString::fromUtf8(espeak.readAllStandardOutput());
    heard.remove(u'\'').remove(u',');
    heard.remove(QRegularExpression(QStringLiteral("\\s")));
    return heard;
}

// Each text the voice was given is said as its expected kana are (the same phonemes), and each
// particle は of them as "wa": as many "wa" as the expected kana have ワ, and no "ha" (the
// particle said as written) where the expected kana have no ハ.
inline void expectSaidAs(const QStringList& handed, const QStringList& expected)
{
    ASSERT_EQ(handed.size(), expected.size());
    for (qsizetype i = 0; i < handed.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("announcement %1: %2").arg(i + 1).arg(handed[i]).toStdString());
        const QString heard = phonemes(handed[i]);
        const QString wanted = phonemes(expected[i]);
        ASSERT_FALSE(wanted.isEmpty()) << "espeak-ng (scripts/install-deps.sh) did not run";
        std::printf(
            "announcement %2lld said as %s\n", static_cast<long long>(i + 1), heard.toUtf8().constData());
        EXPECT_EQ(heard.toStdString(), wanted.toStdString()) << expected[i].toStdString();
        EXPECT_EQ(heard.count(QStringLiteral("wa")), expected[i].count(u'ワ'));
        if (!expected[i].contains(u'ハ')) {
            EXPECT_FALSE(heard.contains(QStringLiteral("ha")));
        }
    }
}

} // namespace voicetrip
