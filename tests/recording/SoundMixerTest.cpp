// The recording's sound mix: each sound lands on the sample of its moment, stops where it was
// stopped, is resampled to 48 kHz, goes to both sides when mono, and the sum is clipped.
#include "recording/SoundMixer.h"

#include <gtest/gtest.h>

namespace {

// Feeds SoundMixer small synthetic sounds and reads back interleaved stereo floats. Each test
// calls begin with the origin, then soundStarted and perhaps soundStopped with times in
// microseconds, then mix with a first frame and a frame count at 48 kHz. The constant levels made
// by the helper here let a sample's value tell which sounds are in it, and where they begin and
// end.
std::shared_ptr<const Pcm> constant(int rate, int channels, int frames, float left, float right = 0)
{
    auto pcm = std::make_shared<Pcm>();
    pcm->sampleRate = rate;
    pcm->channels = channels;
    for (int i = 0; i < frames; ++i) {
        pcm->samples.push_back(left);
        if (channels > 1) pcm->samples.push_back(right);
    }
    return pcm;
}

// The first and one-past-the-last frame that is not silent on the left.
std::pair<qint64, qint64> heardSpan(const std::vector<float>& mix)
{
    // Stays -1 for a silent mix, so silence cannot be mistaken for a sound at frame 0.
    qint64 first = -1;
    qint64 last = -1;
    for (std::size_t i = 0; i < mix.size() / 2; ++i) {
        // Left and right alternate, so frame i has its left sample at i * 2.
        if (mix[i * 2] == 0.0F) continue;
        if (first < 0) first = qint64(i);
        last = qint64(i) + 1;
    }
    return {first, last};
}

TEST(SoundMixer, ASoundLandsOnTheSampleOfItsMomentAndStopsWhereItWasStopped)
{
    struct Case {
        const char* what;
        qint64 startUs;
        qint64 stopUs; // -1: not stopped
        int rate;
        int frames;
        qint64 first;
        qint64 end;
    };
    // Frames are microseconds * 48 / 1000: 10000 gives 480, and 31 gives 1.488, rounded to 1. A
    // start at -5000 is frame -240, so 1000 - 240 = 760 frames remain to be heard.
    const Case cases[] = {
        {"heard to its end", 10000, -1, 48000, 1000, 480, 1480},
        {"stopped half way", 10000, 20000, 48000, 10000, 480, 960},
        {"a 24 kHz sound lasts as long at 48 kHz", 0, -1, 24000, 500, 0, 1000},
        {"a 44.1 kHz second is a 48 kHz second", 0, -1, 44100, 44100, 0, 48000},
        {"a moment between samples goes to the nearest", 31, -1, 48000, 10, 1, 11},
        {"started before the origin: only its rest is heard", -5000, -1, 48000, 1000, 0, 760},
    };
    for (const Case& c : cases) {
        SoundMixer mixer;
        mixer.begin(0);
        mixer.soundStarted(QStringLiteral("S2"), constant(c.rate, 1, c.frames, 0.25F), c.startUs);
        if (c.stopUs >= 0) mixer.soundStopped(QStringLiteral("S2"), c.stopUs);
        // Two seconds, longer than any case runs, so the end found is the sound's own and not the
        // end of the mix.
        const auto span = heardSpan(mixer.mix(0, 96000));
        EXPECT_EQ(span.first, c.first) << c.what;
        EXPECT_EQ(span.second, c.end) << c.what;
        EXPECT_EQ(mixer.voiceCount(), 0U) << c.what << ": a sound heard out is let go";
    }
}

TEST(SoundMixer, MixesInPiecesExactlyAsInOneGo)
{
    const auto sound = std::make_shared<Pcm>();
    sound->sampleRate = 22050;
    sound->channels = 2;
    for (int i = 0; i < 3000; ++i) {
        // The two sides repeat at different periods and have opposite signs, so swapped sides or a
        // shifted sample would change the result.
        sound->samples.push_back(float(i % 97) / 200.0F);
        sound->samples.push_back(-float(i % 31) / 100.0F);
    }
    SoundMixer whole;
    SoundMixer pieces;
    for (SoundMixer* m : {&whole, &pieces}) {
        m->begin(1'000'000);
        m->soundStarted(QStringLiteral("S1"), sound, 1'010'000);
    }
    const std::vector<float> once = whole.mix(0, 9000);
    std::vector<float> joined;
    // The pieces add up to 9000. The sound starts 10000 microseconds after the origin, at frame
    // 480, exactly where the second piece ends; the cuts at 2080 and 5080 fall inside it, so
    // resampling has to continue across them without a jump.
    for (const int n : {1, 479, 1600, 3000, 3920}) {
        // Half the number of samples joined so far is the next frame to ask for.
        const std::vector<float> part = pieces.mix(qint64(joined.size() / 2), n);
        joined.insert(joined.end(), part.begin(), part.end());
    }
    EXPECT_EQ(joined, once);
}

TEST(SoundMixer, MonoGoesToBothSidesStereoKeepsItsSidesAndTheSumIsClipped)
{
    SoundMixer mixer;
    mixer.begin(0);
    mixer.soundStarted(QStringLiteral("S1"), constant(48000, 1, 100, 0.5F), 0);
    mixer.soundStarted(QStringLiteral("S2"), constant(48000, 2, 100, 0.25F, -0.75F), 0);
    mixer.soundStarted(QStringLiteral("S3"), constant(48000, 2, 100, 0.5F, -0.5F), 0);
    const std::vector<float> mix = mixer.mix(0, 10);
    EXPECT_FLOAT_EQ(mix[0], 1.0F); // 0.5 + 0.25 + 0.5 clipped
    EXPECT_FLOAT_EQ(mix[1], -0.75F); // 0.5 - 0.75 - 0.5
}

TEST(SoundMixer, ASecondStartOnAChannelEndsTheFirstThereOtherChannelsPlayOn)
{
    SoundMixer mixer;
    mixer.begin(0);
    mixer.soundStarted(QStringLiteral("S2"), constant(48000, 1, 4800, 0.25F), 0);
    mixer.soundStarted(QStringLiteral("S3"), constant(48000, 1, 4800, 0.125F), 0);
    mixer.soundStarted(QStringLiteral("S2"), constant(48000, 1, 4800, 0.5F), 1000); // sample 48
    const std::vector<float> mix = mixer.mix(0, 4900);
    // Frame 47 still has the first S2: 0.25 + 0.125. From frame 48 the second replaces it: 0.5 +
    // 0.125.
    EXPECT_FLOAT_EQ(mix[47 * 2], 0.375F);
    EXPECT_FLOAT_EQ(mix[48 * 2], 0.625F);
    // The second S2 covers frames 48 to 48 + 4800 - 1 = 4847, while S3 stops after 4799.
    EXPECT_FLOAT_EQ(mix[4847 * 2], 0.5F) << "the second S2 runs its full length, S3 has ended";
    EXPECT_FLOAT_EQ(mix[4848 * 2], 0.0F);
}

} // namespace
