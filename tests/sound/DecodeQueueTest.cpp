// Decoding on the worker thread: results come back on the asking thread, in order, through its
// event loop; the sound player's synchronous play still waits for the sound's own length.
#include "audio/AudioSinkOutput.h"
#include "audio/BackgroundDecodeQueue.h"
#include "platform/Wait.h"
#include "sound/SoundChannels.h"
#include "tests/support/SoundFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Records the thread each file was decoded on; can hold the worker until released.
class ThreadRecordingDecoder final : public ISoundDecoder {
public:
    std::optional<Pcm> decode(const QString& path, SoundType /*type*/) override
    {
        decodedOn = QThread::currentThread();
        while (hold)
            std::this_thread::yield();
        ++decoded;
        Pcm pcm;
        pcm.sampleRate = 1000;
        pcm.channels = 1;
        pcm.samples.assign(std::size_t(path.size()), 0.0f); // as many frames as the name has characters
        return pcm;
    }
    std::atomic<QThread*> decodedOn {nullptr};
    std::atomic<bool> hold {false};
    std::atomic<int> decoded {0};
};

void processUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(BackgroundDecodeQueue, DecodesOnItsOwnThreadAndAnswersOnTheAskingOneInOrder)
{
    ThreadRecordingDecoder decoder;
    BackgroundDecodeQueue queue;
    std::vector<qint64> frames;
    std::vector<QThread*> answeredOn;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("ccc")}) {
        queue.decode(decoder, name, SoundType::Wave, [&](std::optional<Pcm> pcm) {
            answeredOn.push_back(QThread::currentThread());
            frames.push_back(pcm ? pcm->frames() : -1);
        });
    }
    EXPECT_TRUE(frames.empty()); // nothing comes back before the event loop runs
    processUntil([&] { return frames.size() == 3; });
    EXPECT_EQ(frames, (std::vector<qint64> {1, 2, 3}));
    EXPECT_NE(decoder.decodedOn.load(), QThread::currentThread());
    for (QThread* t : answeredOn)
        EXPECT_EQ(t, QThread::currentThread());
}

TEST(BackgroundDecodeQueue, AQueueThatIsGoneAnswersNoMore)
{
    ThreadRecordingDecoder decoder;
    int answers = 0;
    std::thread release;
    {
        BackgroundDecodeQueue queue;
        decoder.hold = true;
        for (int i = 0; i < 3; ++i)
            queue.decode(
                decoder, QStringLiteral("x"), SoundType::Wave, [&](std::optional<Pcm>) { ++answers; });
        while (decoder.decodedOn.load() == nullptr)
            std::this_thread::yield();
        // The first file is held on the worker while the queue goes: it is finished, the two
        // behind it are dropped, and none is answered.
        release = std::thread([&decoder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            decoder.hold = false;
        });
    }
    release.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(decoder.decoded.load(), 1);
}

class QueuedSoundChannels : public ::testing::Test {
protected:
    QTemporaryDir dir;
    AudioSinkOutput output {nullptr, false};
    FileSoundDecoder decoder;
    EventLoopWait wait;
    BackgroundDecodeQueue queue;
    SoundChannels sound {output, decoder, wait, QStringLiteral("t"), queue};
};

TEST_F(QueuedSoundChannels, AKeyPressReturnsAtOnceAndItsSoundPlaysSoonAfter)
{
    const QString wave
        = fixtures::writeFile(dir.path(), QStringLiteral("key.wav"), fixtures::makeWave({.durationMs = 400}));
    sound.play(wave, SoundChannel::Operation, Playback::Asynchronous);
    EXPECT_EQ(output.remainingMs(QStringLiteral("tS1")), 0); // not decoded yet
    processUntil([&] { return output.remainingMs(QStringLiteral("tS1")) > 0; });
    EXPECT_GT(output.remainingMs(QStringLiteral("tS1")), 200);
}

TEST_F(QueuedSoundChannels, SynchronousPlayWaitsForTheDecodeAndThenTheSoundsLength)
{
    const QString wave = fixtures::writeFile(
        dir.path(), QStringLiteral("chime.wav"), fixtures::makeWave({.durationMs = 300}));
    QElapsedTimer timer;
    timer.start();
    sound.play(wave, SoundChannel::Stepping, Playback::Synchronous);
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_LT(timer.elapsed(), 300 + SoundChannels::kSyncGraceMs);
    EXPECT_EQ(output.remainingMs(QStringLiteral("tS2")), 0);

    // A file that does not decode ends the synchronous play at once.
    const QString text = fixtures::writeFile(dir.path(), QStringLiteral("text.wav"), "not a sound");
    timer.restart();
    sound.play(text, SoundChannel::Stepping, Playback::Synchronous);
    EXPECT_LT(timer.elapsed(), 300);
}

} // namespace
