// Sound figures: MIDI rendering, wave decoding, the announcement file reader, and on a real
// output device the time from play until the sound comes out of the mixer.
#include "audio/AudioDecoder.h"
#include "audio/AudioSinkOutput.h"
#include "platform/Wait.h"
#include "sound/AnnouncementFile.h"
#include "sound/SoundChannels.h"
#include "tests/support/SoundFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

QTemporaryDir& tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_RenderMidi10s(benchmark::State& state)
{
    // 20 notes of 500 ms: a 10 s song.
    const QString path
        = fixtures::writeFile(tempDir().path(), QStringLiteral("ten.mid"), fixtures::makeMidi(20, 480));
    FileSoundDecoder decoder;
    decoder.renderMidi(path); // loads the sound font once, as the program does
    qint64 ms = 0;
    for (auto _ : state) {
        auto pcm = decoder.renderMidi(path);
        ms = pcm ? pcm->durationMs() : 0;
        benchmark::DoNotOptimize(pcm);
    }
    state.counters["sound_ms"] = double(ms);
}
BENCHMARK(BM_RenderMidi10s)->Unit(benchmark::kMillisecond);

void BM_FirstMidiWithSoundFontLoad(benchmark::State& state)
{
    const QString path
        = fixtures::writeFile(tempDir().path(), QStringLiteral("one.mid"), fixtures::makeMidi(2, 480));
    for (auto _ : state) {
        FileSoundDecoder decoder;
        benchmark::DoNotOptimize(decoder.renderMidi(path));
    }
}
BENCHMARK(BM_FirstMidiWithSoundFontLoad)->Unit(benchmark::kMillisecond);

void BM_DecodeWave1s(benchmark::State& state)
{
    const QString path = fixtures::writeFile(tempDir().path(), QStringLiteral("one.wav"),
        fixtures::makeWave({.numChannels = 2, .sampleRate = 44100, .durationMs = 1000}));
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeWave(path));
}
BENCHMARK(BM_DecodeWave1s)->Unit(benchmark::kMicrosecond);

void BM_ParseAnnouncementFile1000Rows(benchmark::State& state)
{
    QByteArray bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "\"tsugi wa, eki mae desu.\",1," + QByteArray::number(i % 4) + "\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(parseAnnouncementFile(bytes));
}
BENCHMARK(BM_ParseAnnouncementFile1000Rows)->Unit(benchmark::kMicrosecond);

// From play to the first loud sample read back from the default sink's monitor (recorded by
// parec with a 5 ms latency). The figure includes the capture delay, so it is an upper bound.
void BM_PlaySoundToMixerOutput(benchmark::State& state)
{
    AudioSinkOutput out;
    if (!out.hasDevice()) {
        state.SkipWithError("no output device (start scripts/sound-server.sh)");
        return;
    }
    QProcess parec;
    parec.start(QStringLiteral("parec"),
        {QStringLiteral("-d"), QStringLiteral("@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
            QStringLiteral("--latency-msec=5")});
    if (!parec.waitForStarted(3000)) {
        state.SkipWithError("parec (pulseaudio-utils) not available");
        return;
    }
    const QString path = fixtures::writeFile(tempDir().path(), QStringLiteral("click.wav"),
        fixtures::makeWave({.numChannels = 2, .sampleRate = 44100, .durationMs = 200, .toneHz = 1000}));
    EventLoopWait wait;
    FileSoundDecoder decoder;
    SoundChannels snd(out, decoder, wait, QStringLiteral("bench"));
    auto pump = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    pump(1000); // the capture stream and the warm-up settle
    double callMs = 0;
    std::vector<double> heardMs;
    for (auto _ : state) {
        snd.closeAll();
        pump(400);
        parec.readAll(); // silence so far
        QElapsedTimer t;
        t.start();
        snd.play(path, SoundChannel::Operation, Playback::Asynchronous);
        callMs += double(t.nsecsElapsed()) / 1e6;
        bool heard = false;
        while (!heard && t.elapsed() < 3000) {
            parec.waitForReadyRead(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const QByteArray bytes = parec.readAll();
            const auto* s = reinterpret_cast<const qint16*>(bytes.constData());
            for (qsizetype i = 0; i < bytes.size() / 2; ++i) {
                if (std::abs(int(s[i])) > 2000) {
                    heard = true;
                    break;
                }
            }
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        heardMs.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!heard) {
            state.SkipWithError("the sound never reached the monitor");
            break;
        }
    }
    parec.kill();
    parec.waitForFinished(2000);
    // The call itself (decode, open the stream, start) and the best and worst case heard.
    if (!heardMs.empty()) {
        state.counters["call_ms"] = callMs / double(heardMs.size());
        state.counters["min_ms"] = *std::min_element(heardMs.begin(), heardMs.end());
        state.counters["max_ms"] = *std::max_element(heardMs.begin(), heardMs.end());
    }
}
BENCHMARK(BM_PlaySoundToMixerOutput)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
