// Recording pictures and sound into a file, checked from outside with ffprobe and ffmpeg: the
// streams, the length, the pictures counted, decoded pictures against the ones drawn, and a
// chime heard where its picture is.
#include "audio/RecordingAudioTap.h"
#include "platform/PluginLoad.h"
#include "recording/ModuleWriter.h"
#include "recording/RecordingSession.h"
#include "tests/support/MediaProbe.h"
#include "tests/support/SoundFakes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using recording::Container;
using recording::PictureSize;

// A picture that says which stop is shown: a colour of its own and as many bars as the stop's number.
QImage stopPicture(int stop, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((stop * 110) % 360, 200, 160));
    QPainter painter(&image);
    for (int i = 0; i <= stop; ++i)
        painter.fillRect(QRect(20 + i * 40, size.height() / 4, 24, size.height() / 2), Qt::white);
    return image;
}

// A picture that does not compress: different noise for each i.
QImage noise(int i, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = quint32((x * 2654435761U) ^ (y * 40503U) ^ (i * 97U));
    }
    return image;
}

Pcm chime(double seconds)
{
    Pcm pcm;
    pcm.sampleRate = 44100;
    pcm.channels = 1;
    for (int i = 0; i < int(seconds * pcm.sampleRate); ++i)
        pcm.samples.push_back(float(0.5 * std::sin(2 * M_PI * 1000.0 * i / pcm.sampleRate)));
    return pcm;
}

struct Ride {
    ManualTime time;
    FakeAudioOutput output {time};
    qint64 nowUs = 0;
    RecordingAudioTap tap {output, [this] { return nowUs; }};
    int stop = 0;
    RecordingSession session {tap, [this](QSize size) { return stopPicture(stop, size); }};

    // stepsPerSecond steps of the user-interface thread (on exact moments, so a change at a
    // picture's moment falls on it), with a stop change and its chime at every changeUs, to endUs.
    RecordingSummary run(qint64 stepsPerSecond, qint64 changeUs, qint64 endUs)
    {
        qint64 nextChange = changeUs;
        for (qint64 step = 0; (nowUs = step * 1'000'000 / stepsPerSecond) <= endUs; ++step) {
            if (nowUs >= nextChange) {
                nextChange += changeUs;
                ++stop;
                tap.open(QStringLiteral("fbS2"), chime(0.2));
                tap.play(QStringLiteral("fbS2"));
            }
            session.tick();
        }
        nowUs = endUs;
        return session.stop();
    }
};

class RecorderFile : public ::testing::TestWithParam<Container> {
protected:
    void SetUp() override
    {
        if (!mediaprobe::toolsPresent()) GTEST_SKIP() << "ffprobe/ffmpeg missing (scripts/install-deps.sh)";
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_P(RecorderFile, AShortRideGivesItsStreamsLengthPicturesAndTheChimeWithItsPicture)
{
    const Container container = GetParam();
    const bool mp4 = container == Container::Mp4;
    for (const int fps : {30, 60}) {
        SCOPED_TRACE(fps);
        const QString name = QStringLiteral("ride%1").arg(fps) + recording::fileEnding(container);
        const QString path = dir.filePath(name);
        Ride ride;
        ride.session.setTimerRunning(false);
        // The test's time runs faster than any encoder: a queue for the whole ride.
        ride.session.setQueuePictures(200);
        QString error;
        ASSERT_TRUE(ride.session.start({container, PictureSize::Board, fps, path}, {320, 180}, &error))
            << error.toStdString();
        // Half a picture's time per step, stops at 0.5 s and 1.0 s, the end at 1.5 s.
        const RecordingSummary summary = ride.run(2 * fps, 500'000, 1'500'000);
        EXPECT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
        EXPECT_EQ(summary.picturesDropped, 0);
        EXPECT_EQ(summary.path, QFileInfo(path).absoluteFilePath());
        EXPECT_TRUE(
            QDir(dir.path()).entryList({QStringLiteral(".*part")}, QDir::Files | QDir::Hidden).isEmpty())
            << "the temporary file is renamed";

        // Pictures 0 .. 1.5 * fps for the moments 0 .. 1.5 s.
        const qint64 pictures = 1'500'000LL * fps / 1'000'000 + 1;
        EXPECT_EQ(summary.picturesWritten, pictures);
        const mediaprobe::Streams s = mediaprobe::probe(path);
        EXPECT_EQ(s.videoCodec, mp4 ? QStringLiteral("h264") : QStringLiteral("vp9"));
        EXPECT_EQ(s.audioCodec, mp4 ? QStringLiteral("aac") : QStringLiteral("opus"));
        EXPECT_EQ(QSize(s.width, s.height), QSize(320, 180));
        EXPECT_EQ(s.audioRate, 48000);
        EXPECT_EQ(s.audioChannels, 2);
        EXPECT_EQ(s.pictures, pictures);
        EXPECT_NEAR(s.duration, double(pictures) / fps, 0.1);
        // Both tracks start at 0, so the picture numbers below are the pictures' times. (WebM:
        // Opus's 6.5 ms of encoder delay shows as a start of -7 ms, and the muxer moves the
        // pictures to +7 ms with it; under half a picture at 60 a second.)
        EXPECT_NEAR(s.videoStart, 0.0, mp4 ? 0.001 : 0.008);
        EXPECT_NEAR(s.audioStart, 0.0, mp4 ? 0.001 : 0.008);
        std::printf("[ FIGURE ] %s/%d first picture at %.3f s, sound at %.3f s\n", mp4 ? "mp4" : "webm", fps,
            s.videoStart, s.audioStart);

        // A picture of each stop (at 0.25, 0.75 and 1.25 s) as decoded against the one drawn.
        for (int stop = 0; stop < 3; ++stop) {
            const int index = (stop * 2 + 1) * fps / 4;
            const QImage decoded = mediaprobe::picture(path, index, {320, 180});
            ASSERT_FALSE(decoded.isNull()) << index;
            EXPECT_LT(mediaprobe::meanDifference(decoded, stopPicture(stop, {320, 180})), 6.0)
                << "picture " << index;
            EXPECT_GT(mediaprobe::meanDifference(decoded, stopPicture(stop + 1, {320, 180})), 20.0)
                << "picture " << index;
        }
        // The first chime starts with the first picture of stop 1 (0.5 s): within one picture.
        const std::vector<float> sound = mediaprobe::soundMono(path);
        const qint64 heard = mediaprobe::firstLoud(sound, 0.1F);
        ASSERT_GE(heard, 0);
        const double offsetMs = (double(heard) / 48000 - 0.5) * 1000;
        std::printf(
            "[ FIGURE ] %s/%d chime against its picture: %+.2f ms\n", mp4 ? "mp4" : "webm", fps, offsetMs);
        EXPECT_LT(std::abs(offsetMs), 1000.0 / fps);

        // And as a player shows them, by the file's time stamps: the first picture that shows
        // stop 1 against the chime's start (the stop and its chime came at one moment).
        const std::vector<double> pictureTimes = mediaprobe::frameTimes(path, QStringLiteral("v"));
        const std::vector<double> soundTimes = mediaprobe::frameTimes(path, QStringLiteral("a"));
        ASSERT_EQ(qint64(pictureTimes.size()), pictures);
        ASSERT_FALSE(soundTimes.empty());
        const int firstOfStop1 = fps / 2;
        EXPECT_GT(mediaprobe::meanDifference(
                      mediaprobe::picture(path, firstOfStop1 - 1, {320, 180}), stopPicture(1, {320, 180})),
            20.0)
            << "the picture before still shows stop 0";
        const double chimeAt = soundTimes.front() + double(heard) / 48000;
        const double shownMs = (pictureTimes[std::size_t(firstOfStop1)] - chimeAt) * 1000;
        std::printf("[ FIGURE ] %s/%d picture of the new stop against its chime, by time stamps: %+.2f ms "
                    "(second picture at %.4f s)\n",
            mp4 ? "mp4" : "webm", fps, shownMs, pictureTimes[1]);
        EXPECT_LT(std::abs(shownMs), 1000.0 / fps);
        EXPECT_NEAR(pictureTimes[1], 1.0 / fps, 0.001) << "pictures at their own moments";
    }
}

TEST_P(RecorderFile, AFullQueueDropsPicturesCountsThemAndTheFileStillPlays)
{
    const Container container = GetParam();
    const QString path = dir.filePath(QStringLiteral("busy") + recording::fileEnding(container));
    Recorder recorder(2);
    QString error;
    ASSERT_TRUE(recorder.start(path, container, {1280, 720}, 60, &error)) << error.toStdString();
    int accepted = 0;
    constexpr int kPushed = 120;
    for (int i = 0; i < kPushed; ++i)
        accepted += recorder.pushPicture(stopPicture(i % 5, {1280, 720}), i) ? 1 : 0;
    const RecordingSummary summary = recorder.stop();
    EXPECT_GT(summary.picturesDropped, 0) << "pushed faster than any encoder: some find the queue full";
    EXPECT_EQ(summary.picturesDropped + summary.picturesWritten, kPushed);
    EXPECT_EQ(summary.picturesWritten, accepted);
    EXPECT_EQ(mediaprobe::probe(path).pictures, accepted);
}

TEST_P(RecorderFile, AFileThatCannotGrowEndsTheRecordingWithAReasonAndStaysPlayable)
{
    // A limit on the file size stands for a full disk: the write fails the same way half way.
    const Container container = GetParam();
    const QString path = dir.filePath(QStringLiteral("full") + recording::fileEnding(container));
    Recorder recorder;
    QString error;
    ASSERT_TRUE(recorder.start(path, container, {640, 360}, 30, &error)) << error.toStdString();
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 200 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < 600 && !recorder.failed(); ++i) {
        const QImage picture = noise(i, {640, 360});
        while (!recorder.pushPicture(picture, i) && !recorder.failed()) { }
    }
    const RecordingSummary summary = recorder.stop();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(summary.error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path)) << "what was written keeps the chosen name";
    const mediaprobe::Streams s = mediaprobe::probe(path);
    EXPECT_GT(s.pictures, 0) << "the file plays up to where the disk ran out";
    EXPECT_LT(s.pictures, 600);
}

TEST_P(RecorderFile, AFullDiskEndsTheRecordingSaysSoAndGivesTheSizeOnDisk)
{
    // A real small tmpfs mount (root only).
    if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=160k") != 0)
        GTEST_SKIP() << "tmpfs mount failed";
    const Container container = GetParam();
    const QString path = QDir(mountPoint).filePath(QStringLiteral("full") + recording::fileEnding(container));
    Recorder recorder;
    QString error;
    ASSERT_TRUE(recorder.start(path, container, {320, 180}, 30, &error)) << error.toStdString();
    // Pictures that do not compress, and their sound, until the disk is full (a minute at most).
    for (int i = 0; i < 1800 && !recorder.failed(); ++i) {
        recorder.pushSound(std::vector<float>(2 * 1600, 0.0F));
        const QImage picture = noise(i, {320, 180});
        while (!recorder.pushPicture(picture, i) && !recorder.failed()) { }
    }
    const RecordingSummary summary = recorder.stop();
    const qint64 onDisk = QFileInfo(path).size();
    umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    EXPECT_TRUE(summary.error.contains(QStringLiteral("ディスクの空き容量がありません")))
        << summary.error.toStdString();
    EXPECT_EQ(summary.path, path);
    EXPECT_GT(onDisk, 0);
    EXPECT_EQ(summary.bytes, onDisk) << "the size on disk, not what the encoder handed over";
}

INSTANTIATE_TEST_SUITE_P(Containers, RecorderFile, ::testing::Values(Container::Mp4, Container::WebM),
    [](const auto& info) { return info.param == Container::Mp4 ? "Mp4" : "WebM"; });

TEST(RecorderStart, AFailureToStartSaysWhyAndLeavesNothing)
{
    QTemporaryDir dir;
    struct Case {
        QString path;
        const char* says;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("no-such-folder/ride.mp4")), "見つかりません"},
        {dir.path(), "フォルダ"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        QString error;
        EXPECT_FALSE(recorder.start(c.path, Container::Mp4, {320, 180}, 30, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(recorder.isRunning());
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The recorder writes through the module the program loads at the first recording (every test
// above does, by default); a module that is not there, or does not load, is said in Japanese
// at the start and nothing is left behind.
TEST(RecorderModule, AMissingOrBrokenModuleSaysWhyAtTheStartAndLeavesNothing)
{
    QTemporaryDir dir;
    // A file by a module's name that is no loadable library, beside the test program.
    const QString broken = pluginload::candidates(QStringLiteral("fareboard-recorder-broken")).first();
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a library");
    }
    struct Case {
        const char* module;
        const char* says;
    };
    const Case cases[] = {
        {"fareboard-recorder-absent", "fareboard-recorder-absent.so が見つかりません"},
        {"fareboard-recorder-broken", "を読み込めません"},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        recorder.setWriterFactory(recording::moduleWriters(QString::fromLatin1(c.module)));
        QString error;
        EXPECT_FALSE(
            recorder.start(dir.filePath(QStringLiteral("ride.mp4")), Container::Mp4, {320, 180}, 30, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("録画を始められません: 録画の部品を使えません: ")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
        EXPECT_FALSE(recorder.isRunning());
        EXPECT_EQ(recorder.stop().picturesWritten, 0);
    }
    QFile::remove(broken);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The program's own module is found and writes.
    Recorder recorder;
    QString error;
    ASSERT_TRUE(
        recorder.start(dir.filePath(QStringLiteral("ride.mp4")), Container::Mp4, {320, 180}, 30, &error))
        << error.toStdString();
    EXPECT_TRUE(recorder.pushPicture(QImage(320, 180, QImage::Format_RGB32), 0));
    const RecordingSummary summary = recorder.stop();
    EXPECT_TRUE(summary.error.isEmpty()) << summary.error.toStdString();
    EXPECT_EQ(summary.picturesWritten, 1);
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("ride.mp4"))).size(), 0);
}

} // namespace
