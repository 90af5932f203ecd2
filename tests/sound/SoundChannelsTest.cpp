// The sound player's rules on the fake output: which files open and play, channel by channel,
// synchronous and not.
#include "sound/SoundChannels.h"
#include "audio/AudioDecoder.h"
#include "audio/DecodeQueue.h"
#include "sound/PlaybackOption.h"
#include "speech/EspeakEngine.h"
#include "tests/support/SoundFakes.h"
#include "tests/support/SoundFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Holds each decode until the test hands its result back.
class ManualDecodeQueue final : public IDecodeQueue {
public:
    // Only notes the request and returns, so play() comes back with done uncalled. The decoder is
    // kept by address and must outlive the job.
    void decode(ISoundDecoder& decoder, const QString& path, SoundType type, Done done) override
    {
        jobs.push_back({&decoder, path, type, std::move(done)});
    }
    // Decodes the oldest waiting file and hands its result back.
    void finishNext()
    {
        // Needs a waiting job: front() on an empty vector is undefined, so the tests count their
        // plays. The job is moved out and erased before done runs, so a callback that queues
        // another decode finds the list in order.
        Job job = std::move(jobs.front());
        jobs.erase(jobs.begin());
        // The file is read here and not in decode(), so it must still exist when the test hands
        // the result back.
        job.done(job.decoder->decode(job.path, job.type));
    }
    struct Job {
        ISoundDecoder* decoder;
        QString path;
        SoundType type;
        Done done;
    };
    std::vector<Job> jobs;
};

// Members are built in the order written and destroyed in reverse: the clock comes before the
// output and the wait that take it, and the player comes last because it takes all three fakes and
// the decoder.
class SoundChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without its folder.
        ASSERT_TRUE(dir.isValid());
        // The 300 ms come back in the tests as "open fareboardS1 300ms" in the log and as 300 ms
        // slept.
        wave = fixtures::writeFile(
            dir.path(), QStringLiteral("chime.wav"), fixtures::makeWave({.durationMs = 300}));
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        return fixtures::writeFile(dir.path(), name, bytes);
    }

    QTemporaryDir dir;
    QString wave;
    ManualTime clock;
    FakeAudioOutput out {clock};
    FakeWait wait {clock};
    FileSoundDecoder decoder;
    // Built without a queue: the tests find open, stop and play in the log as soon as play()
    // returns.
    SoundChannels snd {out, decoder, wait, QStringLiteral("fareboard")};
};

TEST_F(SoundChannelsTest, EmptyOrMissingFileSendsNothingAndTheChannelPlaysOn)
{
    // Starts a sound that the three plays below could cut off, then clears the log so that it
    // holds their calls alone.
    snd.play(wave, SoundChannel::Operation, Playback::Asynchronous);
    ASSERT_TRUE(out.isPlaying(QStringLiteral("fareboardS1")));
    out.log.clear();

    snd.play(QString(), SoundChannel::Operation, Playback::Asynchronous);
    snd.play(dir.filePath(QStringLiteral("missing.wav")), SoundChannel::Operation, Playback::Asynchronous);
    snd.play(dir.path(), SoundChannel::Operation, Playback::Asynchronous); // a folder is not a sound file

    // Not even a close may be logged. That sets these paths apart from an existing file of unknown
    // type, which does close the channel.
    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
    EXPECT_TRUE(out.isPlaying(QStringLiteral("fareboardS1")));
    EXPECT_TRUE(wait.sleeps.empty());
}

TEST_F(SoundChannelsTest, TypeComesFromTheLastThreeCharacters)
{
    // The refused names get good wave or song bytes too, so a refusal can come from the name
    // alone: "song.midi" ends in "idi" and is refused, while "SONG.MID" passes because case does
    // not count.
    const QByteArray w = fixtures::makeWave({.durationMs = 200});
    const QByteArray m = fixtures::makeMidi(1, 240);
    struct Case {
        QString name;
        QByteArray bytes;
        bool plays;
    };
    const Case cases[] = {
        {QStringLiteral("upper.WAV"), w, true},
        {QStringLiteral("lower.wav"), w, true},
        {QStringLiteral("song.mid"), m, true},
        {QStringLiteral("SONG.MID"), m, true},
        {QStringLiteral("with blanks/my chime 1.wav"), w, true},
        {QStringLiteral("music.mp3"), w, false},
        {QStringLiteral("song.midi"), m, false},
        {QStringLiteral("noext"), w, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        out.log.clear();
        snd.play(file(c.name, c.bytes), SoundChannel::Operation, Playback::Asynchronous);
        ASSERT_FALSE(out.log.isEmpty());
        // Playable or not, each file closes the channel first, so the sound of the case before is
        // gone by the time the type matters.
        EXPECT_EQ(out.log.first(), QStringLiteral("close fareboardS1"));
        if (c.plays) {
            // Fatal, because the lines below index entries 1 to 3.
            ASSERT_EQ(out.log.size(), 4);
            EXPECT_TRUE(out.log[1].startsWith(QStringLiteral("open fareboardS1 ")));
            EXPECT_EQ(out.log[2], QStringLiteral("stop fareboardS1"));
            EXPECT_EQ(out.log[3], QStringLiteral("play fareboardS1"));
        } else {
            EXPECT_EQ(out.log.size(), 1) << out.log.join(u'|').toStdString();
            EXPECT_FALSE(out.channels.count(QStringLiteral("fareboardS1")));
        }
    }
}

TEST_F(SoundChannelsTest, UnreadableSoundsCloseTheChannelAndPlayNothing)
{
    snd.play(wave, SoundChannel::Stepping, Playback::Asynchronous);
    QByteArray corrupt = fixtures::makeWave({});
    // Bytes 8 to 11 of a RIFF file hold its form type. Changing one letter there leaves the length
    // and the chunks as they were.
    corrupt[8] = 'X'; // "WAVE" no longer
    const QString files[] = {
        file(QStringLiteral("corrupt.wav"), corrupt),
        file(QStringLiteral("header-only.wav"), fixtures::makeWave({.durationMs = 0})),
        file(QStringLiteral("text.mid"), "This is not a song.\r\n"),
        file(QStringLiteral("empty.wav"), {}),
        file(QStringLiteral("empty.mid"), {}),
        // A FLAC stream is no wave file, whatever its name.
        fixtures::writeWithSndfile(
            dir.filePath(QStringLiteral("key.wav")), SF_FORMAT_FLAC | SF_FORMAT_PCM_16),
    };
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        out.log.clear();
        // Played synchronously, so a wait for a sound that did not open would show in wait.sleeps.
        snd.play(f, SoundChannel::Stepping, Playback::Synchronous);
        EXPECT_EQ(out.log, QStringList {QStringLiteral("close fareboardS2")});
        EXPECT_TRUE(wait.sleeps.empty());
    }
}

TEST_F(SoundChannelsTest, ANewSoundCutsOffTheOneBeforeOnlyOnItsChannel)
{
    const QString other = file(QStringLiteral("other.mid"), fixtures::makeMidi());
    snd.play(wave, SoundChannel::Operation, Playback::Asynchronous);
    snd.play(other, SoundChannel::Operation, Playback::Asynchronous);
    snd.play(wave, SoundChannel::Stepping, Playback::Asynchronous);

    // S1 holds only the second sound, of another type; S2 plays alongside.
    EXPECT_EQ(out.log.mid(0, 8),
        (QStringList {QStringLiteral("close fareboardS1"), QStringLiteral("open fareboardS1 300ms"),
            QStringLiteral("stop fareboardS1"), QStringLiteral("play fareboardS1"),
            QStringLiteral("close fareboardS1"), out.log[5], QStringLiteral("stop fareboardS1"),
            QStringLiteral("play fareboardS1")}));
    // The list above compares entry 5 with itself, as the song's length is not spelt out there.
    // This line checks that it differs from the wave's open line.
    EXPECT_NE(out.log[5], QStringLiteral("open fareboardS1 300ms"));
    EXPECT_TRUE(out.isPlaying(QStringLiteral("fareboardS1")));
    EXPECT_TRUE(out.isPlaying(QStringLiteral("fareboardS2")));
    EXPECT_TRUE(wait.sleeps.empty()); // asynchronous play returns at once
}

TEST_F(SoundChannelsTest, SynchronousPlayReturnsWhenTheSoundHasEnded)
{
    struct Case {
        OptionValues::Playback option; // as the settings hold it
        qint64 slept;
    };
    const Case cases[] = {
        {OptionValues::Playback::Synchronous, 300},
        {OptionValues::Playback::Asynchronous, 0}, // no wait at all
        {OptionValues::Playback::NoneSelected, 0}, // a short file's empty group plays as asynchronous
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << int(c.option));
        // The sleeps add up over the cases, so each case starts from an empty list.
        wait.sleeps.clear();
        snd.play(wave, SoundChannel::Announcement, playbackOf(c.option));
        EXPECT_EQ(wait.total(), c.slept);
        // The total alone could hide a negative sleep: 400 and -100 also make 300.
        for (int s : wait.sleeps)
            EXPECT_GE(s, 0);
        // With no sleep the clock has not moved and the chime still plays; after 300 ms slept it
        // has ended.
        EXPECT_EQ(out.isPlaying(QStringLiteral("fareboardS3")), c.slept == 0);
    }
}

TEST(SoundChannelNames, EachChannelHasItsOwnNameAtTheOutput)
{
    struct Case {
        SoundChannel channel;
        const char* alias;
    };
    const Case cases[] = {
        {SoundChannel::Operation, "fareboardS1"}, {SoundChannel::Stepping, "fareboardS2"},
        {SoundChannel::Announcement, "fareboardS3"}, {SoundChannel::RecordedVoice, "fareboardS4"},
        {SoundChannel::BuiltInVoice, "VOICE"}, // the built-in voice's engine plays it itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputAlias(c.channel, QStringLiteral("fareboard")), QLatin1String(c.alias)) << c.alias;
    // The built-in voice takes no application prefix, and its alias must equal the constant the
    // engine itself uses, or the two would mean different channels at the output.
    EXPECT_EQ(outputAlias(SoundChannel::BuiltInVoice, QString()), QString::fromUtf16(EspeakEngine::kAlias));
}

TEST_F(SoundChannelsTest, SynchronousPlayGivesUpOnAStalledOutput)
{
    // The output now reports the sound as playing for good, so a wait that trusted it alone would
    // not return.
    out.neverEnds = true;
    snd.play(wave, SoundChannel::Operation, Playback::Synchronous);
    // The chime lasts 300 ms, yet the wait must reach 1000 ms before giving up and may run over
    // that by the grace at most.
    EXPECT_LE(wait.total(), 1000 + SoundChannels::kSyncGraceMs);
    EXPECT_GE(wait.total(), 1000);
}

TEST_F(SoundChannelsTest, CloseAllClosesTheFourChannelsInOrder)
{
    // Only S2 has been opened, yet closeAll() sends a close for all four, S1 to S4. The built-in
    // voice's alias is not among them.
    snd.play(wave, SoundChannel::Stepping, Playback::Asynchronous);
    out.log.clear();
    snd.closeAll();
    EXPECT_EQ(out.log,
        (QStringList {QStringLiteral("close fareboardS1"), QStringLiteral("close fareboardS2"),
            QStringLiteral("close fareboardS3"), QStringLiteral("close fareboardS4")}));
    EXPECT_TRUE(out.channels.empty());
}

TEST_F(SoundChannelsTest, AKeyPressReturnsBeforeItsSoundIsDecodedAndPlaysItWhenItComesBack)
{
    ManualDecodeQueue queue;
    SoundChannels queued {out, decoder, wait, QStringLiteral("fareboard"), queue};
    queued.play(wave, SoundChannel::Operation, Playback::Asynchronous);
    // The close goes out within play() itself, so the old sound stops at the key press; open, stop
    // and play wait for the decoded result.
    EXPECT_EQ(out.log, QStringList {QStringLiteral("close fareboardS1")});
    ASSERT_EQ(queue.jobs.size(), 1u);
    queue.finishNext();
    EXPECT_EQ(out.log,
        (QStringList {QStringLiteral("close fareboardS1"), QStringLiteral("open fareboardS1 300ms"),
            QStringLiteral("stop fareboardS1"), QStringLiteral("play fareboardS1")}));
    EXPECT_TRUE(wait.sleeps.empty());
}

TEST_F(SoundChannelsTest, ADecodeOvertakenOnItsChannelIsNotPlayed)
{
    ManualDecodeQueue queue;
    SoundChannels queued {out, decoder, wait, QStringLiteral("fareboard"), queue};
    // Lasts 500 ms against the chime's 300, so the open line tells which of the two S1 sounds was
    // played.
    const QString second = file(QStringLiteral("second.wav"), fixtures::makeWave({.durationMs = 500}));
    queued.play(wave, SoundChannel::Operation, Playback::Asynchronous);
    queued.play(wave, SoundChannel::Stepping, Playback::Asynchronous);
    queued.play(second, SoundChannel::Operation, Playback::Asynchronous);
    // Waiting in order: the chime for S1, the chime for S2, the second sound for S1. finishNext()
    // hands them back in that order.
    ASSERT_EQ(queue.jobs.size(), 3u);
    out.log.clear();
    queue.finishNext(); // the first S1 sound: overtaken by the second
    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
    queue.finishNext(); // S2 is another channel
    queue.finishNext();
    EXPECT_EQ(out.log,
        (QStringList {QStringLiteral("open fareboardS2 300ms"), QStringLiteral("stop fareboardS2"),
            QStringLiteral("play fareboardS2"), QStringLiteral("open fareboardS1 500ms"),
            QStringLiteral("stop fareboardS1"), QStringLiteral("play fareboardS1")}));

    // A name that plays nothing on the channel also cancels its pending sound.
    queued.play(wave, SoundChannel::Announcement, Playback::Asynchronous);
    // No job is queued for this name, so the finishNext() below returns the chime asked for just
    // before it, which must stay silent.
    queued.play(file(QStringLiteral("music.mp3"), {}), SoundChannel::Announcement, Playback::Asynchronous);
    out.log.clear();
    queue.finishNext();
    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
}

TEST_F(SoundChannelsTest, NothingPendingPlaysAfterCloseAllOrOnceThePlayerIsGone)
{
    ManualDecodeQueue queue;
    {
        SoundChannels queued {out, decoder, wait, QStringLiteral("fareboard"), queue};
        queued.play(wave, SoundChannel::Operation, Playback::Asynchronous);
        queued.play(wave, SoundChannel::Stepping, Playback::Asynchronous);
        queued.closeAll();
        queue.finishNext();
        // Asked for after closeAll(), so this request is still good when the block ends and the
        // player is destroyed. Two jobs outlive the player: the S2 one, already dropped by
        // closeAll(), and this one.
        queued.play(wave, SoundChannel::Announcement, Playback::Asynchronous);
    }
    out.log.clear();
    // The decoder belongs to the fixture, so the job can still decode; its callback must then
    // notice that the player is gone and leave it alone.
    queue.finishNext();
    queue.finishNext(); // the player has gone meanwhile
    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
    EXPECT_TRUE(out.channels.empty());
}

TEST_F(SoundChannelsTest, StopClosesItsChannelAloneAndDropsWhatIsStillDecodedForIt)
{
    ManualDecodeQueue queue;
    SoundChannels queued {out, decoder, wait, QStringLiteral("fareboard"), queue};
    queued.play(wave, SoundChannel::Announcement, Playback::Asynchronous);
    // S3 is open and playing before S4 is asked for, so the test can see that the stop leaves it
    // alone.
    queue.finishNext();
    queued.play(wave, SoundChannel::RecordedVoice, Playback::Asynchronous);
    out.log.clear();
    // The close is sent although S4's sound has not been opened yet.
    queued.stop(SoundChannel::RecordedVoice);
    queue.finishNext(); // the S4 sound comes back after its stop
    EXPECT_EQ(out.log, QStringList {QStringLiteral("close fareboardS4")});
    EXPECT_EQ(out.channels.count(QStringLiteral("fareboardS3")), 1u);
    EXPECT_EQ(out.channels.count(QStringLiteral("fareboardS4")), 0u);
}

} // namespace
