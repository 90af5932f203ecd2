// The program's sound output over the audio module: sounds opened and played before the module's
// output is up are carried over to it, and a module that is not there is said while the output
// stays silent and still takes each sound's time.
#include "audio/ModuleAudioOutput.h"
#include "tests/support/RunEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A minute of silence: long enough that it is still playing whenever the test looks.
Pcm minuteOfSilence()
{
    Pcm pcm;
    pcm.sampleRate = 8000;
    pcm.channels = 1;
    pcm.samples.assign(std::size_t(60) * 8000, 0.0f);
    return pcm;
}

TEST(ModuleAudioOutput, SoundsPlayedBeforeTheModuleIsUpAreCarriedOverToIt)
{
    ModuleAudioOutput out;
    out.load();
    out.open(QStringLiteral("chime"), minuteOfSilence());
    out.open(QStringLiteral("idle"), minuteOfSilence());
    out.play(QStringLiteral("chime"));
    EXPECT_GT(out.remainingMs(QStringLiteral("chime")), 0);
    EXPECT_EQ(out.remainingMs(QStringLiteral("idle")), 0);

    ASSERT_TRUE(runEventsUntil([&out] { return out.isUp(); }, 20000)) << out.failure().toStdString();
    EXPECT_TRUE(out.failure().isEmpty()) << out.failure().toStdString();
    EXPECT_GT(out.remainingMs(QStringLiteral("chime")), 0) << "the sound playing was not carried over";
    EXPECT_EQ(out.remainingMs(QStringLiteral("idle")), 0);
    out.play(QStringLiteral("idle"));
    EXPECT_GT(out.remainingMs(QStringLiteral("idle")), 0) << "the sound opened before was not carried over";
    out.close(QStringLiteral("chime"));
    EXPECT_EQ(out.remainingMs(QStringLiteral("chime")), 0);
}

TEST(ModuleAudioOutput, AMissingModuleIsSaidAndSoundsStillTakeTheirTime)
{
    ModuleAudioOutput out(nullptr, QStringLiteral("fareboard-no-such-audio"));
    std::vector<bool> known;
    QObject::connect(&out, &ModuleAudioOutput::deviceKnown, &out,
        [&known](bool hasDevice) { known.push_back(hasDevice); });
    out.open(QStringLiteral("chime"), minuteOfSilence());
    out.play(QStringLiteral("chime"));
    out.load();

    ASSERT_TRUE(runEventsUntil([&known] { return !known.empty(); }, 20000));
    EXPECT_EQ(known, std::vector<bool> {false});
    EXPECT_FALSE(out.isUp());
    EXPECT_FALSE(out.hasDevice());
    EXPECT_TRUE(out.failure().startsWith(QStringLiteral("音を出す部品を使えません: ")))
        << out.failure().toStdString();
    EXPECT_TRUE(out.failure().contains(QStringLiteral("fareboard-no-such-audio.so が見つかりません")))
        << out.failure().toStdString();
    // Silent, but the sound still takes its time, so waits on it last as they would with sound.
    EXPECT_GT(out.remainingMs(QStringLiteral("chime")), 0);
    out.stop(QStringLiteral("chime"));
    EXPECT_EQ(out.remainingMs(QStringLiteral("chime")), 0);
}

} // namespace
