// Wave decoding and MIDI rendering to PCM.
#include "audio/AudioDecoder.h"
#include "tests/support/Fifo.h"
#include "tests/support/SoundFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// Feeds generated files, and at the end the demo sounds, through decodeWave and FileSoundDecoder
// and checks the PCM that comes back. Each test writes its input into its own temporary directory,
// decodes it and compares rate, channels, length or peak, or expects an empty optional when the
// input is no usable sound. Wave cases mostly call decodeWave directly; MIDI cases go through a
// decoder object, which needs a sound font, so tests that must hear a song skip when none is
// installed. No state is shared between tests, so they can run in any order.
TEST(DecoderTest, WaveFilesDecodeToTheirRateChannelsAndLength)
{
    QTemporaryDir dir;
    struct Case {
        fixtures::WaveSpec format;
        // Channel count expected after decoding, which can be lower than in the file: the
        // four-channel case comes back as two.
        int channelsKept;
    };
    const Case cases[] = {
        {{.numChannels = 1, .sampleRate = 8000, .bitsPerSample = 16, .durationMs = 250}, 1},
        {{.numChannels = 2, .sampleRate = 44100, .bitsPerSample = 16, .durationMs = 100}, 2},
        {{.numChannels = 1, .sampleRate = 22050, .bitsPerSample = 8, .durationMs = 500}, 1},
        {{.numChannels = 4, .sampleRate = 16000, .bitsPerSample = 16, .durationMs = 100}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.numChannels << "ch " << c.format.sampleRate << "Hz "
                                        << c.format.bitsPerSample << "bit");
        const QString path
            = fixtures::writeFile(dir.path(), QStringLiteral("t.wav"), fixtures::makeWave(c.format));
        const auto pcm = decodeWave(path);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->sampleRate, int(c.format.sampleRate));
        EXPECT_EQ(pcm->channels, c.channelsKept);
        // Frames count one sample per channel, so the channel count does not enter: 8000 Hz for
        // 250 ms gives 2000 frames, and 44100 Hz stereo for 100 ms gives 4410.
        EXPECT_EQ(pcm->frames(), qint64(c.format.sampleRate) * c.format.durationMs / 1000);
        EXPECT_EQ(pcm->durationMs(), qint64(c.format.durationMs));
        float peak = 0;
        for (float s : pcm->samples)
            peak = qMax(peak, std::abs(s));
        EXPECT_NEAR(peak, 0.5f, 0.02f); // the tone was written at half scale
    }
}

TEST(DecoderTest, DamagedWaveFilesDecodeToNothing)
{
    QTemporaryDir dir;
    QByteArray badFormat = fixtures::makeWave({});
    badFormat[20] = 0x55; // audio format tag nobody knows
    // 30 bytes end inside the format chunk, whose body starts at byte 20, so no sample data
    // follows.
    QByteArray truncated = fixtures::makeWave({}).left(30);
    const QByteArray files[]
        = {QByteArray(), QByteArray("RIFF"), badFormat, truncated, QByteArray(4096, '\xFF')};
    int i = 0;
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(i);
        // The index is raised here, after the trace has used it, so the trace number and the file
        // name agree for each case.
        const QString path = fixtures::writeFile(dir.path(), QStringLiteral("bad%1.wav").arg(i++), bytes);
        EXPECT_FALSE(decodeWave(path).has_value());
    }
    EXPECT_FALSE(decodeWave(dir.filePath(QStringLiteral("missing.wav"))).has_value());
}

TEST(DecoderTest, OnlyRiffWaveFilesAreWaveFilesWhateverTheName)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int format;
        bool decodes;
    };
    // Each name ends in .wav while the content varies, so only the bytes can decide. Compressed
    // ADPCM inside a RIFF wave still counts as a wave, but RF64 does not.
    const Case cases[] = {
        {"wave.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
        {"extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, true},
        {"adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, true},
        {"key.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
        {"aiff.wav", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, false},
        {"sun.wav", SF_FORMAT_AU | SF_FORMAT_PCM_16, false},
        {"apple.wav", SF_FORMAT_CAF | SF_FORMAT_PCM_16, false},
        {"rf64.wav", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = fixtures::writeWithSndfile(dir.filePath(QString::fromLatin1(c.name)), c.format);
        // Stops here when the fixture could not be written; otherwise the cases expected not to
        // decode would pass for lack of a file.
        ASSERT_FALSE(path.isEmpty()) << "libsndfile cannot write this format";
        const auto pcm = decodeWave(path);
        EXPECT_EQ(pcm.has_value(), c.decodes);
        if (pcm) { // ADPCM rounds up to its whole blocks
            EXPECT_GE(pcm->frames(), 44100);
            EXPECT_LT(pcm->frames(), 44100 + 2048);
        }
    }
}

TEST(DecoderTest, APipeNamedAsAWaveIsNoSoundAndDoesNotWait)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("key.wav"));
    ASSERT_TRUE(fifo::make(path));
    // Declared outside the lambda so the result can be examined after the timed call. It starts
    // empty, so the check on it means little without the check that the decode ended in time.
    std::optional<Pcm> pcm;
    EXPECT_TRUE(fifo::endsInTime(path, [&] { pcm = decodeWave(path); }));
    EXPECT_FALSE(pcm.has_value());
}

TEST(DecoderTest, WhatASoundCostsIsBoundedByItsDecodedSize)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        fixtures::WaveSpec format;
    };
    // 8-bit mono keeps the files near 3 MB; both hold more frames than the budget.
    const Case cases[] = {
        {"high-rate.wav", {.sampleRate = 384000, .bitsPerSample = 8, .durationMs = 8000}},
        {"very-long.wav", {.sampleRate = 8000, .bitsPerSample = 8, .durationMs = 370000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the case itself: 384000 Hz for 8000 ms is 3072000 frames, 8000 Hz for 370000 ms
        // is 2960000. The product before the division exceeds a signed 32-bit integer, hence the
        // widening to qint64.
        ASSERT_GT(qint64(c.format.sampleRate) * c.format.durationMs / 1000, kMaxSoundFrames);
        const auto pcm = decodeWave(
            fixtures::writeFile(dir.path(), QString::fromLatin1(c.name), fixtures::makeWave(c.format)));
        ASSERT_TRUE(pcm.has_value());
        EXPECT_EQ(pcm->sampleRate, int(c.format.sampleRate));
        // A sound over the budget is cut to exactly the limit and still returned, not refused.
        EXPECT_EQ(pcm->frames(), kMaxSoundFrames);
        // The memory taken is the budget's, not twice it as a growing buffer would take.
        EXPECT_LE(pcm->samples.capacity(), std::size_t(kMaxSoundFrames) * std::size_t(pcm->channels));
    }
}

// Largest absolute sample over all channels, or 0 when there are no samples.
float peakOf(const Pcm& pcm)
{
    float peak = 0;
    for (float s : pcm.samples)
        peak = qMax(peak, std::abs(s));
    return peak;
}

// Without libsndfile no wave file is decoded (and the decoder says so), while MIDI files still
// render through FluidSynth.
TEST(DecoderTest, WithoutLibsndfileWavesAreNothingAndMidiStillRenders)
{
    QTemporaryDir dir;
    const QString wave = fixtures::writeFile(dir.path(), QStringLiteral("chime.wav"),
        fixtures::makeWave({.numChannels = 1, .sampleRate = 8000, .bitsPerSample = 16, .durationMs = 250}));
    const QString song
        = fixtures::writeFile(dir.path(), QStringLiteral("song.mid"), fixtures::makeMidi(2, 480));
    FileSoundDecoder present;
    // The last argument names a library that does not exist. The font and rate are passed as
    // usual, so only the wave side is disabled.
    FileSoundDecoder missing(
        findSoundFont(), 44100, {QStringLiteral("fareboard-no-such-sndfile"), QStringLiteral("1")});
    EXPECT_TRUE(present.decode(wave, SoundType::Wave).has_value());
    EXPECT_FALSE(missing.decode(wave, SoundType::Wave).has_value());
    // The skip comes after the wave checks so that those still run on a machine without a sound
    // font.
    if (findSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI sound font installed";
    EXPECT_TRUE(missing.decode(song, SoundType::Midi).has_value());
}

TEST(DecoderTest, MidiRendersToTheSongsLengthAndMakesSound)
{
    if (findSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI sound font installed";
    QTemporaryDir dir;
    FileSoundDecoder decoder;
    // Two notes of 500 ms each: the song is 1 s, plus the release of the last note.
    const QString path
        = fixtures::writeFile(dir.path(), QStringLiteral("song.mid"), fixtures::makeMidi(2, 480));
    const auto pcm = decoder.decode(path, SoundType::Midi);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->sampleRate, 44100);
    EXPECT_GE(pcm->durationMs(), 1000);
    EXPECT_LT(pcm->durationMs(), 3000); // not the player's idle seconds after the end
    // As loud as a wave chime, not the synthesiser's own level 20 dB below it, and not clipped.
    EXPECT_NEAR(peakOf(*pcm), 0.5f, 0.01f);

    // The sound font is kept: a second song renders the same.
    const auto again = decoder.decode(path, SoundType::Midi);
    ASSERT_TRUE(again.has_value());
    // Only the lengths are compared, not the samples.
    EXPECT_EQ(again->frames(), pcm->frames());
}

// A RIFF MIDI file ("RMID") holds a standard MIDI file in its "data" chunk.
QByteArray wrapRmid(const QByteArray& smf, quint32 declaredSize)
{
    QByteArray r("RIFF");
    // The RIFF size counts what follows the size field: 4 bytes for the form type, 8 for the data
    // chunk's header, then the song. A 100-byte song gives 112, in a file of 120 bytes.
    fixtures::putLe32(r, quint32(4 + 8 + smf.size()));
    r.append("RMID");
    r.append("data");
    // Taken from the caller rather than from the song, so a test can declare a size that does not
    // match the bytes present.
    fixtures::putLe32(r, declaredSize);
    r.append(smf);
    return r;
}

TEST(DecoderTest, RiffMidiFilesRenderLikeTheSongInside)
{
    if (findSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI sound font installed";
    QTemporaryDir dir;
    FileSoundDecoder decoder;
    const QByteArray smf = fixtures::makeMidi(2, 480);
    const auto plain
        = decoder.decode(fixtures::writeFile(dir.path(), QStringLiteral("a.mid"), smf), SoundType::Midi);
    const auto riff = decoder.decode(
        fixtures::writeFile(dir.path(), QStringLiteral("b.mid"), wrapRmid(smf, quint32(smf.size()))),
        SoundType::Midi);
    // Both results must exist before they are dereferenced below.
    ASSERT_TRUE(plain && riff);
    EXPECT_EQ(riff->frames(), plain->frames());
    // A chunk that claims more bytes than the file holds is not read past the end.
    const auto broken = decoder.decode(
        fixtures::writeFile(dir.path(), QStringLiteral("c.mid"), wrapRmid(smf, 0x7FFFFFF0)), SoundType::Midi);
    // The outer RIFF size is still true here; only the data chunk's size is false. The file is
    // rejected as a whole instead of rendering the bytes that are there.
    EXPECT_FALSE(broken.has_value());
}

TEST(DecoderTest, FilesThatAreNoSongRenderToNothing)
{
    QTemporaryDir dir;
    FileSoundDecoder decoder;
    // The last entry is a sound wave file asked for as MIDI: the requested type is kept to, with
    // no fallback to wave decoding.
    const QByteArray files[] = {QByteArray(), QByteArray("hello, world\r\n"), fixtures::makeWave({})};
    int i = 0;
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(i);
        const QString path = fixtures::writeFile(dir.path(), QStringLiteral("x%1.mid").arg(i++), bytes);
        EXPECT_FALSE(decoder.decode(path, SoundType::Midi).has_value());
    }
    // The song written next is a proper one, so what is missing here is the font, not the music.
    FileSoundDecoder noFont {QString()};
    const QString song = fixtures::writeFile(dir.path(), QStringLiteral("ok.mid"), fixtures::makeMidi());
    EXPECT_FALSE(noFont.decode(song, SoundType::Midi).has_value());
}

} // namespace

namespace {

// The demo data's sounds all decode to something audible.
TEST(DecoderTest, DemoSoundsDecode)
{
    const QDir samples(QStringLiteral(FB_SAMPLE_SOUND_DIR));
    const QStringList files
        = samples.entryList({QStringLiteral("*.wav"), QStringLiteral("*.mid")}, QDir::Files);
    // A missing directory also lists as empty, so the test is skipped rather than passed without
    // checking a sound.
    if (files.isEmpty()) GTEST_SKIP() << "no demo sounds in " << samples.path().toStdString();
    FileSoundDecoder decoder;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const bool midi = name.endsWith(QStringLiteral(".mid"));
        // Skips just this file, so the wave files are still checked when there is no font.
        if (midi && findSoundFont().isEmpty()) continue;
        // entryList returns bare names, so the directory has to be put back in front.
        const auto pcm = decoder.decode(samples.filePath(name), midi ? SoundType::Midi : SoundType::Wave);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_GT(pcm->durationMs(), 0);
        // Strictly less, because a sound cut at the budget has exactly kMaxSoundFrames frames;
        // equality would mean a demo sound may have lost its end.
        EXPECT_LT(pcm->frames(), kMaxSoundFrames);
        float peak = 0;
        for (float s : pcm->samples)
            peak = qMax(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f) << "quieter than -14 dBFS beside the other sounds";
        // 1.0 is full scale for float samples; a higher peak would clip on output.
        EXPECT_LE(peak, 1.0f);
    }
}

} // namespace
