// The real sound path: sounds through the default output device (a PulseAudio null sink in CI)
// and speech through speech-dispatcher. Skipped only when no sound server can be reached.
#include "audio/AudioDecoder.h"
#include "audio/AudioSinkOutput.h"
#include "platform/Cp932.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "sound/SoundChannels.h"
#include "speech/QtSpeechEngine.h"
#include "speech/SpeechEngineChoice.h"
#include "speech/VoiceSettingsFile.h"
#include "tests/support/SoundFakes.h"
#include "tests/support/SoundFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// speech-dispatcher's client library parses its (long) voice list with strstr; AddressSanitizer's
// checked strstr makes that quadratic and the engine misses its start-up time.
extern "C" const char* __asan_default_options()
{
    return "intercept_strstr=0";
}
// The same library keeps a reply of its own at exit.
extern "C" const char* __lsan_default_suppressions()
{
    // The pattern is matched against the frames of a leak's stack, so leaks that do not pass
    // through this library still fail the run.
    return "leak:libspeechd.so\n";
}
#endif

namespace {

// Runs the event loop until done() or timeoutMs; returns done().
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    // Waits by running a nested event loop in turns of about 2 ms instead of sleeping, so that
    // timers, audio and engine callbacks delivered to this thread go on while the test waits. The
    // condition is called again before each turn, so it must be cheap and free of side effects.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more after the loop: a condition that came true during the last turn counts even
    // though the time is up.
    return done();
}

// googletest builds a new fixture for each test, so each has its own temporary folder with both
// files in it, removed again with the fixture.
class RealSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder to read its sounds from.
        ASSERT_TRUE(dir.isValid());
        wave = fixtures::writeFile(dir.path(), QStringLiteral("tone.wav"),
            fixtures::makeWave({.numChannels = 2, .sampleRate = 44100, .durationMs = 500}));
        midi = fixtures::writeFile(dir.path(), QStringLiteral("song.mid"), fixtures::makeMidi(2, 240));
    }
    QTemporaryDir dir;
    QString wave;
    QString midi;
    EventLoopWait wait;
    FileSoundDecoder decoder;
};

TEST_F(RealSoundTest, WaveAndMidiPlayTogetherThroughTheDevice)
{
    AudioSinkOutput out;
    out.waitForDevice();
    if (!out.hasDevice()) GTEST_SKIP() << "no sound server reachable (no audio output device)";
    SoundChannels snd(out, decoder, wait, QStringLiteral("fareboard"));
    QElapsedTimer t;
    t.start();
    // The wave lasts 500 ms and the limit below is 400 ms, so a play that blocked until the end of
    // the sound would fail here.
    snd.play(wave, SoundChannel::Operation, Playback::Asynchronous);
    EXPECT_LT(t.elapsed(), 400) << "asynchronous play must return before the sound ends";
    snd.play(midi, SoundChannel::Stepping, Playback::Asynchronous);
    // The alias is the prefix given to SoundChannels followed by the channel's own suffix. The
    // first sound must still be running after the second was started: a new sound on one channel
    // does not cut off the other.
    EXPECT_GT(out.remainingMs(QStringLiteral("fareboardS1")), 0);
    // Remaining time alone would not show that the device is working; a processed time above zero
    // does. The wait has to run the event loop, because the sink is fed from it.
    EXPECT_TRUE(waitFor([&] { return out.processedUSecs(QStringLiteral("fareboardS1")) > 0; }, 3000));
    EXPECT_TRUE(waitFor([&] { return out.processedUSecs(QStringLiteral("fareboardS2")) > 0; }, 3000));
    std::printf("first data taken by the device after %lld ms\n", static_cast<long long>(t.elapsed()));
    snd.closeAll();
    // Closing ends the sound at once, whether or not its 500 ms have passed.
    EXPECT_EQ(out.remainingMs(QStringLiteral("fareboardS1")), 0);
}

TEST_F(RealSoundTest, SynchronousPlayTakesTheSoundsLength)
{
    // The same timing must hold with a device and without one, so that callers waiting for a sound
    // are held up equally long on a machine with no audio.
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "device" : "silent output");
        AudioSinkOutput out(nullptr, device);
        out.waitForDevice();
        if (device && !out.hasDevice()) {
            std::printf("no sound server reachable: device case skipped\n");
            // Goes on to the next case instead of using GTEST_SKIP, which would leave the whole
            // test and lose the silent case, the one that needs no sound server.
            continue;
        }
        SoundChannels snd(out, decoder, wait, QStringLiteral("fareboard"));
        QElapsedTimer t;
        t.start();
        snd.play(wave, SoundChannel::Announcement, Playback::Synchronous);
        const qint64 took = t.elapsed();
        // The lower bound is the wave's exact length: returning any earlier would cut the sound
        // short. The upper bound adds the grace time that SoundChannels allows itself and another
        // 500 ms for a slow machine.
        EXPECT_GE(took, 500);
        EXPECT_LT(took, 500 + SoundChannels::kSyncGraceMs + 500);
        std::printf("synchronous play of 500 ms took %lld ms\n", static_cast<long long>(took));
    }
}

TEST_F(RealSoundTest, SilentOutputPlaysFromTheStartStopsAndCloses)
{
    AudioSinkOutput out(nullptr, false);
    const QString a = QStringLiteral("fareboardS4");
    Pcm pcm;
    pcm.sampleRate = 8000;
    pcm.channels = 1;
    // 8000 samples a second times 3 / 10 gives 2400 mono samples, which is 300 ms. The bounds
    // below follow from this length.
    pcm.samples.assign(8000 * 3 / 10, 0.0f); // 300 ms
    out.play(a); // nothing opened: nothing happens
    EXPECT_EQ(out.remainingMs(a), 0);
    out.open(a, pcm);
    EXPECT_EQ(out.remainingMs(a), 0); // opened, not playing
    out.play(a);
    EXPECT_GT(out.remainingMs(a), 0);
    EXPECT_LE(out.remainingMs(a), 300);
    // The condition is never true, so this is a plain pause of at least 100 ms with events
    // running. Of the 300 ms at most 200 can then be left.
    waitFor([] { return false; }, 100);
    const qint64 later = out.remainingMs(a);
    EXPECT_LE(later, 200); // real time passes
    out.play(a); // from the start again
    // A play that merely carried on would leave no more than before; only a restart brings the
    // remaining time back up towards 300 ms.
    EXPECT_GT(out.remainingMs(a), later);
    out.stop(a);
    EXPECT_EQ(out.remainingMs(a), 0);
    out.play(a);
    // Closed while it is playing, without a stop first: close has to end the sound by itself.
    out.close(a);
    EXPECT_EQ(out.remainingMs(a), 0);
    out.play(a); // closed: stays silent
    EXPECT_EQ(out.remainingMs(a), 0);
}

TEST(SpeechSettingsTest, SettingsLiveInTheEnginesOwnStore)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("speech.ini"));
    SpeechSettings chosen;
    {
        // The first engine lives in a scope of its own and is gone before the second is made from
        // the same path, so the settings can reach the second one only through the store.
        QtSpeechEngine engine(1000, store);
        chosen = engine.settings();
        EXPECT_EQ(chosen.engine, QtSpeechEngine::defaultEngine()); // named, not the list's first
        // No such voice needs to be installed: neither engine is started in this test, and the
        // name must come back just as it was given. The three numbers differ from one another, so
        // a mix-up between rate, pitch and volume would show in the comparison.
        chosen.voice = QStringLiteral("some voice");
        chosen.rate = 0.25;
        chosen.pitch = -0.5;
        chosen.volume = 0.6;
        engine.setSettings(chosen);
    }
    QtSpeechEngine again(1000, store);
    EXPECT_EQ(again.settings(), chosen);
    EXPECT_EQ(again.status(), ISpeechEngine::kStatusReady); // not started: no error either
    again.speak(QStringLiteral("まだ")); // before create: ignored, no crash
    again.release();
    // A second release, here on an engine that was never created, must do no harm.
    again.release();
}

TEST(SpeechSettingsTest, SpeechDispatcherIsGivenKanaNotKanji)
{
    // Debian's speech-dispatcher speaks Japanese through espeak-ng, which reads kana only.
    if (QtSpeechEngine::defaultEngine() != u"speechd")
        GTEST_SKIP() << "speech-dispatcher's plug-in is not installed";
    QTemporaryDir dir;
    const QtSpeechEngine engine(1000, dir.filePath(QStringLiteral("speech.ini")));
    EXPECT_FALSE(engine.readsKanji());
}

TEST(RealSpeechTest, SpeaksASentenceThroughTheSystemEngine)
{
    // The output is a temporary, gone again before the engine is made; it serves only to find out
    // whether a sound server answers.
    if (AudioSinkOutput(nullptr, true).waitForDevice() == false)
        GTEST_SKIP() << "no sound server reachable: speech-dispatcher would hang";
    if (QtSpeechEngine::defaultEngine().isEmpty()) GTEST_SKIP() << "no speech engine plug-in installed";
    QTemporaryDir dir;
    QtSpeechEngine engine(15000, dir.filePath(QStringLiteral("speech.ini")));
    OptionStore options;
    FakeSoundPlayer sound;
    FakeFrame frame;
    // The announcer works on the very objects declared above, which the test reads back below.
    // Being declared last, it is destroyed before them.
    Announcer announcer(options, sound, engine, frame);

    QElapsedTimer t;
    t.start();
    announcer.startSpeech();
    EXPECT_LT(t.elapsed(), 200) << "start-up must not wait for the engine";
    ASSERT_TRUE(waitFor([&] { return announcer.speechReady(); }, 16000)) << "engine did not come up";
    std::printf("engine up after %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_EQ(frame.caption, QStringLiteral("音合使用可"));
    EXPECT_TRUE(frame.frameEnabled);

    QFile f(dir.filePath(QStringLiteral("1tp.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(QStringLiteral("\"つぎは、えきまえ です。\",0,0\r\n")).value());
    // Closing flushes the buffered row to disk; without it the announcer could find an empty file.
    f.close();
    // The folder is passed with its trailing separator, and the route "1" picks out 1tp.csv in it.
    announcer.loadAnnouncements(dir.path() + QDir::separator(), QStringLiteral("1"));
    EXPECT_TRUE(frame.buttonsEnabled);

    t.restart();
    announcer.announceNext();
    ASSERT_TRUE(waitFor([&] { return engine.status() == ISpeechEngine::kStatusSpeaking; }, 10000));
    std::printf("speech started %lld ms after the next button\n", static_cast<long long>(t.elapsed()));
    announcer.stopAnnouncement();
    EXPECT_TRUE(waitFor([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 5000));
    // When the wait above fails, this tells an engine that ended in an error from one that is only
    // slow to stop.
    EXPECT_NE(engine.status(), ISpeechEngine::kStatusError);
    announcer.release();
}

TEST(RealSpeechTest, TheSystemEngineChosenInTheVoiceFileIsMadeByTheSpeechModuleAndSpeaks)
{
    if (AudioSinkOutput(nullptr, true).waitForDevice() == false)
        GTEST_SKIP() << "no sound server reachable: speech-dispatcher would hang";
    const QString name = QtSpeechEngine::defaultEngine();
    if (name.isEmpty()) GTEST_SKIP() << "no speech engine plug-in installed";
    QTemporaryDir dir;
    const QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
    VoiceSettings chosen;
    chosen.engine = name;
    chosen.byEngine[name] = SpeechSettings {name, QString(), 0.0, 0.0, 0.8};
    // The file has to be written before SpeechEngineChoice is constructed, since the choice
    // reaches it by this path alone and is checked before create is called.
    ASSERT_TRUE(voicesettings::write(voiceFile, chosen));

    ManualTime clock;
    FakeAudioOutput audio {clock}; // the built-in voice's output: unused while the system's speaks
    SpeechEngineChoice choice(audio, voiceFile);
    EXPECT_TRUE(choice.engineNames().contains(name));
    EXPECT_EQ(choice.engineInUse(), name);
    // Empty until the callback runs. This keeps "not answered yet" apart from "answered with
    // false", so the wait ends on either answer and the check after it tells which one came.
    std::optional<bool> ready;
    choice.create([&](bool ok) { ready = ok; });
    ASSERT_TRUE(waitFor([&] { return ready.has_value(); }, 16000));
    EXPECT_TRUE(*ready);
    EXPECT_EQ(choice.engineInUse(), name) << "it came up, with no fall-back to the built-in voice";
    choice.speak(QStringLiteral("つぎは、えきまえ です。"));
    ASSERT_TRUE(waitFor([&] { return choice.status() == ISpeechEngine::kStatusSpeaking; }, 10000));
    choice.stop();
    EXPECT_TRUE(waitFor([&] { return choice.status() == ISpeechEngine::kStatusReady; }, 5000));
    EXPECT_TRUE(audio.opened.empty()) << "nothing went through the built-in voice";
    choice.release();
}

// A speech service at an address of the test's own: a socket that takes connections and never
// answers, or nothing at all.
class SpeechServiceAt {
public:
    explicit SpeechServiceAt(const QString& path, bool listening)
    {
        if (listening) {
            m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            // Copies at most one byte less than sun_path holds, and the address was zeroed above,
            // so the name stays terminated. The path must fit in that space, or the socket would
            // be bound to a shortened name while the environment variable carries the full one.
            std::memcpy(address.sun_path, name.constData(),
                std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
            EXPECT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            // Nothing here calls accept. The system completes connections into the backlog by
            // itself, so a client gets connected and then waits for a reply that does not come.
            EXPECT_EQ(::listen(m_socket, 8), 0);
        }
        // The variable belongs to the whole process, so the old value is kept for the destructor
        // to put back for the tests that follow.
        m_previous = qgetenv("SPEECHD_ADDRESS");
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(path));
    }
    ~SpeechServiceAt()
    {
        qputenv("SPEECHD_ADDRESS", m_previous);
        // qgetenv gives an empty value for an unset variable too, so an empty one is removed
        // instead of being left set to nothing.
        if (m_previous.isEmpty()) qunsetenv("SPEECHD_ADDRESS");
        // Without listening the descriptor is still -1 and there is nothing to close. The socket's
        // file goes with the test's temporary folder.
        if (m_socket >= 0) ::close(m_socket);
    }
    // A copy would close the same descriptor and restore the variable a second time.
    SpeechServiceAt(const SpeechServiceAt&) = delete;
    SpeechServiceAt& operator=(const SpeechServiceAt&) = delete;

private:
    int m_socket = -1;
    QByteArray m_previous;
};

TEST(RealSpeechTest, AServiceThatIsAbsentOrDoesNotAnswerIsReportedAndLetGoAtOnce)
{
    if (QtSpeechEngine::defaultEngine() != QStringLiteral("speechd"))
        GTEST_SKIP() << "no speech-dispatcher plug-in";
    const struct {
        const char* what;
        bool listening;
        SpeechFailure expected;
    } cases[] = {
        {"a service that does not answer", true, SpeechFailure::NotAnswering},
        {"no service at the address", false, SpeechFailure::NoService},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        // Declared before the engine and so destroyed after it: the address and the socket stay in
        // place for as long as the engine exists. The folder is new for each case, so no socket
        // file from the first case is found in the second.
        const SpeechServiceAt service(dir.filePath(QStringLiteral("speechd.sock")), c.listening);
        QtSpeechEngine engine(500, dir.filePath(QStringLiteral("speech.ini")));
        std::optional<bool> ready;
        engine.create([&](bool ok) { ready = ok; });
        ASSERT_TRUE(waitFor([&] { return ready.has_value(); }, 5000));
        EXPECT_FALSE(*ready);
        EXPECT_EQ(engine.failure(), c.expected);
        // Its thread may still wait for the service: the release does not wait for it (sanity
        // bound; the figure is in the close's measurements).
        QElapsedTimer t;
        t.start();
        engine.release();
        EXPECT_LT(t.elapsed(), 1000);
    }
}

} // namespace
