// The tap in front of the sound output: every call reaches the real output unchanged, and the
// listener hears what started and stopped on which channel at which moment.
#include "audio/RecordingAudioTap.h"
#include "tests/support/SoundFakes.h"

#include <gtest/gtest.h>

namespace {

// Turns each notice into a line of text, so a test can compare the whole sequence, order and
// moments included, with one list.
class HeardSounds final : public ISoundTapListener {
public:
    void soundStarted(const QString& alias, std::shared_ptr<const Pcm> pcm, qint64 atUs) override
    {
        // The frame count shows which sound was started, as the tests give their sounds different
        // lengths.
        log << QStringLiteral("start %1 %2us %3 frames").arg(alias).arg(atUs).arg(pcm->frames());
    }
    void soundStopped(const QString& alias, qint64 atUs) override
    {
        log << QStringLiteral("stop %1 %2us").arg(alias).arg(atUs);
    }
    QStringList log;
};

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// One channel at 48000 frames a second, so 4800 frames last 100 ms, the length the output's log
// shows.
Pcm tone(int frames)
{
    Pcm pcm;
    pcm.sampleRate = 48000;
    pcm.channels = 1;
    pcm.samples.assign(std::size_t(frames), 0.5F);
    return pcm;
}

// Two clocks run separately: time drives the fake output in milliseconds, and nowUs stamps the
// tap's notices in microseconds. The order of the members matters, because output is built from
// time and tap from output.
struct TapFixture : ::testing::Test {
    ManualTime time;
    FakeAudioOutput output {time};
    qint64 nowUs = 0;
    RecordingAudioTap tap {output, [this] { return nowUs; }};
    HeardSounds heard;
};

TEST_F(TapFixture, EveryCallReachesTheOutputUnchangedWithOrWithoutAListener)
{
    for (const bool listening : {false, true}) {
        output.log.clear();
        tap.setListener(listening ? &heard : nullptr);
        tap.open(QStringLiteral("fbS2"), tone(4800));
        tap.play(QStringLiteral("fbS2"));
        time.now = 40;
        // 40 ms into a sound of 100 ms leaves 60, and the tap must pass that answer back from the
        // output.
        EXPECT_EQ(tap.remainingMs(QStringLiteral("fbS2")), 60);
        tap.stop(QStringLiteral("fbS2"));
        tap.close(QStringLiteral("fbS2"));
        // Played after the close, so the log expected below holds no second play line.
        tap.play(QStringLiteral("fbS2"));
        EXPECT_EQ(output.log, lines({"open fbS2 100ms", "play fbS2", "stop fbS2", "close fbS2"}))
            << "listening " << listening;
        // Back to zero for the second pass; otherwise its play would begin at 40 and setting 40
        // again would let no time go by.
        time.now = 0;
    }
}

TEST_F(TapFixture, TheListenerHearsStartsAndStopsWithTheirMomentsAndTheSound)
{
    tap.setListener(&heard);
    nowUs = 1000;
    tap.open(QStringLiteral("fbS2"), tone(4800));
    nowUs = 1500;
    tap.play(QStringLiteral("fbS2"));
    nowUs = 2000;
    // Playing again reports a second start with no stop in between.
    tap.play(QStringLiteral("fbS2")); // from its start again
    nowUs = 3000;
    tap.stop(QStringLiteral("fbS2"));
    tap.open(QStringLiteral("fbS3"), tone(960));
    nowUs = 4000;
    tap.play(QStringLiteral("fbS3"));
    nowUs = 5000;
    // Replacing reports a stop at 5000 for the old sound. The new one is never played, yet closing
    // it at 6000 still reports a stop, because the channel holds a sound.
    tap.open(QStringLiteral("fbS3"), tone(480)); // replaces the playing sound
    nowUs = 6000;
    tap.close(QStringLiteral("fbS3"));
    tap.close(QStringLiteral("fbS3")); // nothing held: nothing heard
    tap.play(QStringLiteral("fbS4")); // never opened
    EXPECT_EQ(heard.log,
        lines({"start fbS2 1500us 4800 frames", "start fbS2 2000us 4800 frames", "stop fbS2 3000us",
            "start fbS3 4000us 960 frames", "stop fbS3 5000us", "stop fbS3 6000us"}));
}

TEST_F(TapFixture, ASoundOpenedBeforeTheListenerCameIsHeardWhenPlayed)
{
    // The tap has to keep the sound from open even with nobody listening, or the later start would
    // have no 2400 frames to hand over.
    tap.open(QStringLiteral("fbS1"), tone(2400));
    tap.setListener(&heard);
    nowUs = 700;
    tap.play(QStringLiteral("fbS1"));
    EXPECT_EQ(heard.log, lines({"start fbS1 700us 2400 frames"}));
}

} // namespace
