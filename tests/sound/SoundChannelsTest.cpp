// The sound player's rules on the fake output: which files open and play, channel by channel,
// synchronous and not.
#include "sound/SoundChannels.h"
#include "audio/AudioDecoder.h"
#include "audio/DecodeQueue.h"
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
    void decode(ISoundDecoder& decoder, const QString& path, SoundType type, Done done) override
    {
        jobs.push_back({&decoder, path, type, std::move(done)});
    }
    // Decodes the oldest waiting file and hands its result back.
    void finishNext()
    {
        Job job = std::move(jobs.front());
        jobs.erase(jobs.begin());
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

class SoundChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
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
    SoundChannels snd {out, decoder, wait, QStringLiteral("fareboard")};
};

TEST_F(SoundChannelsTest, EmptyOrMissingFileSendsNothingAndTheChannelPlaysOn)
{
    snd.play(wave, QStringLiteral("S1"), 0, 0);
    ASSERT_TRUE(out.isPlaying(QStringLiteral("fareboardS1")));
    out.log.clear();

    snd.play(QString(), QStringLiteral("S1"), 0, 0);
    snd.play(dir.filePath(QStringLiteral("missing.wav")), QStringLiteral("S1"), 0, 0);
    snd.play(dir.path(), QStringLiteral("S1"), 0, 0); // a folder is not a sound file

    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
    EXPECT_TRUE(out.isPlaying(QStringLiteral("fareboardS1")));
    EXPECT_TRUE(wait.sleeps.empty());
}

TEST_F(SoundChannelsTest, TypeComesFromTheLastThreeCharacters)
{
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
        snd.play(file(c.name, c.bytes), QStringLiteral("S1"), 0, 0);
        ASSERT_FALSE(out.log.isEmpty());
        EXPECT_EQ(out.log.first(), QStringLiteral("close fareboardS1"));
        if (c.plays) {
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
    snd.play(wave, QStringLiteral("S2"), 0, 0);
    QByteArray corrupt = fixtures::makeWave({});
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
        snd.play(f, QStringLiteral("S2"), -1, 0);
        EXPECT_EQ(out.log, QStringList {QStringLiteral("close fareboardS2")});
        EXPECT_TRUE(wait.sleeps.empty());
    }
}

TEST_F(SoundChannelsTest, ANewSoundCutsOffTheOneBeforeOnlyOnItsChannel)
{
    const QString other = file(QStringLiteral("other.mid"), fixtures::makeMidi());
    snd.play(wave, QStringLiteral("S1"), 0, 0);
    snd.play(other, QStringLiteral("S1"), 0, 0);
    snd.play(wave, QStringLiteral("S2"), 0, 0);

    // S1 holds only the second sound, of another type; S2 plays alongside.
    EXPECT_EQ(out.log.mid(0, 8),
        (QStringList {QStringLiteral("close fareboardS1"), QStringLiteral("open fareboardS1 300ms"),
            QStringLiteral("stop fareboardS1"), QStringLiteral("play fareboardS1"),
            QStringLiteral("close fareboardS1"), out.log[5], QStringLiteral("stop fareboardS1"),
            QStringLiteral("play fareboardS1")}));
    EXPECT_NE(out.log[5], QStringLiteral("open fareboardS1 300ms"));
    EXPECT_TRUE(out.isPlaying(QStringLiteral("fareboardS1")));
    EXPECT_TRUE(out.isPlaying(QStringLiteral("fareboardS2")));
    EXPECT_TRUE(wait.sleeps.empty()); // asynchronous play returns at once
}

TEST_F(SoundChannelsTest, SynchronousPlayReturnsWhenTheSoundHasEndedThenSleepsTheWait)
{
    struct Case {
        qint16 sync;
        qint16 wait;
        qint64 minSlept;
        qint64 maxSlept;
    };
    const Case cases[] = {
        {-1, 0, 300, 300}, // the callers' True
        {1, 0, 300, 300}, // any non-zero value
        {-1, 50, 350, 350}, // then the wait
        {-1, -1, 300, 300}, // a negative wait is no wait (not an endless one)
        {0, 50, 0, 0}, // asynchronous: no wait at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sync " << c.sync << " wait " << c.wait);
        wait.sleeps.clear();
        snd.play(wave, QStringLiteral("S3"), c.sync, c.wait);
        EXPECT_GE(wait.total(), c.minSlept);
        EXPECT_LE(wait.total(), c.maxSlept);
        for (int s : wait.sleeps)
            EXPECT_GE(s, 0);
        EXPECT_EQ(out.isPlaying(QStringLiteral("fareboardS3")), c.sync == 0);
    }
}

TEST_F(SoundChannelsTest, SynchronousPlayGivesUpOnAStalledOutput)
{
    out.neverEnds = true;
    snd.play(wave, QStringLiteral("S1"), -1, 0);
    EXPECT_LE(wait.total(), 1000 + SoundChannels::kSyncGraceMs);
    EXPECT_GE(wait.total(), 1000);
}

TEST_F(SoundChannelsTest, CloseAllClosesTheFourChannelsInOrder)
{
    snd.play(wave, QStringLiteral("S2"), 0, 0);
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
    queued.play(wave, QStringLiteral("S1"), 0, 0);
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
    const QString second = file(QStringLiteral("second.wav"), fixtures::makeWave({.durationMs = 500}));
    queued.play(wave, QStringLiteral("S1"), 0, 0);
    queued.play(wave, QStringLiteral("S2"), 0, 0);
    queued.play(second, QStringLiteral("S1"), 0, 0);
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
    queued.play(wave, QStringLiteral("S3"), 0, 0);
    queued.play(file(QStringLiteral("music.mp3"), {}), QStringLiteral("S3"), 0, 0);
    out.log.clear();
    queue.finishNext();
    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
}

TEST_F(SoundChannelsTest, NothingPendingPlaysAfterCloseAllOrOnceThePlayerIsGone)
{
    ManualDecodeQueue queue;
    {
        SoundChannels queued {out, decoder, wait, QStringLiteral("fareboard"), queue};
        queued.play(wave, QStringLiteral("S1"), 0, 0);
        queued.play(wave, QStringLiteral("S2"), 0, 0);
        queued.closeAll();
        queue.finishNext();
        queued.play(wave, QStringLiteral("S3"), 0, 0);
    }
    out.log.clear();
    queue.finishNext();
    queue.finishNext(); // the player has gone meanwhile
    EXPECT_TRUE(out.log.isEmpty()) << out.log.join(u'|').toStdString();
    EXPECT_TRUE(out.channels.empty());
}

TEST_F(SoundChannelsTest, StopClosesItsChannelAloneAndDropsWhatIsStillDecodedForIt)
{
    ManualDecodeQueue queue;
    SoundChannels queued {out, decoder, wait, QStringLiteral("fareboard"), queue};
    queued.play(wave, QStringLiteral("S3"), 0, 0);
    queue.finishNext();
    queued.play(wave, QStringLiteral("S4"), 0, 0);
    out.log.clear();
    queued.stop(QStringLiteral("S4"));
    queue.finishNext(); // the S4 sound comes back after its stop
    EXPECT_EQ(out.log, QStringList {QStringLiteral("close fareboardS4")});
    EXPECT_EQ(out.channels.count(QStringLiteral("fareboardS3")), 1u);
    EXPECT_EQ(out.channels.count(QStringLiteral("fareboardS4")), 0u);
}

} // namespace
