// The system's speech engines come from the speech module: the built module gives them as Qt
// TextToSpeech lists them; a module that is not there gives none, says so once, and the built-in
// voice still comes up and speaks, whatever engine the voice settings file names.
#include "speech/EspeakEngine.h"
#include "speech/QtSpeechEngine.h"
#include "speech/SpeechEngineChoice.h"
#include "speech/VoiceSettingsFile.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SoundFakes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Asks for the system's engines through the speech module and checks what comes back: the names,
// the platform's own engine and the two functions that judge and make engines. The first test
// compares this with QtSpeechEngine used directly. The second asks for a module that does not
// exist and takes the empty result through a whole run: voice file, choice, create and speech.
// Warnings are collected meanwhile, since silence in the first case and a single message in the
// second are part of what is checked.
const QString kBuiltIn = QString::fromUtf16(EspeakEngine::kName);
const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);

// The warnings said while it lives.
class WarningLog {
public:
    // Qt's message handler is a plain function with no room for an object, so it finds the log
    // through s_log. That allows one log at a time. The pointer is set before the handler goes in,
    // and the destructor undoes the two in reverse.
    WarningLog()
    {
        s_log = this;
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    // A copy's destructor would put the old handler back and clear s_log while the first log was
    // still in use.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    QStringList warnings;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Other kinds of message are dropped, and a warning is kept here without being passed on
        // to the handler before.
        if (s_log && type == QtWarningMsg) s_log->warnings << text;
    }
    static inline WarningLog* s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
};

TEST(SpeechModule, GivesTheSystemsEnginesAsQtTextToSpeechListsThem)
{
    const WarningLog log;
    const SpeechEngineChoice::SystemEngines system = SpeechEngineChoice::systemEngines();
    EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'\n').toStdString();
    const QtSpeechEngine direct(SpeechSettings {});
    EXPECT_EQ(system.names, direct.engineNames());
    EXPECT_EQ(system.platformEngine, QtSpeechEngine::defaultEngine());
    ASSERT_TRUE(system.readsKanji);
    // speechd is left out because its answer depends on the modules installed on the machine; for
    // these three the flag given as false makes no difference.
    for (const auto name : {u"sapi", u"darwin", u"flite"})
        EXPECT_EQ(system.readsKanji(QString::fromUtf16(name)),
            QtSpeechEngine::engineReadsKanji(QString::fromUtf16(name), false));
    ASSERT_TRUE(system.make);
    // Skipped only here, so the checks above also run on a machine without engines.
    if (system.names.isEmpty()) GTEST_SKIP() << "no speech engine plug-in installed";
    SpeechSettings settings;
    settings.engine = system.names.first();
    settings.rate = 0.25;
    const std::unique_ptr<ISpeechEngine> engine = system.make(settings);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->settings(), settings) << "made, not started";
    EXPECT_EQ(engine->engineNames(), system.names);
}

TEST(SpeechModule, AMissingModuleOffersNoSystemEngineSaysSoOnceAndTheBuiltInVoiceStillSpeaks)
{
    const QString missing = QStringLiteral("fareboard-no-such-speech");
    SpeechEngineChoice::SystemEngines system;
    {
        // The log ends with this block, so warnings from the choice further down do not enter the
        // count.
        const WarningLog log;
        system = SpeechEngineChoice::systemEngines(missing);
        const SpeechEngineChoice::SystemEngines again = SpeechEngineChoice::systemEngines(missing);
        ASSERT_EQ(log.warnings.size(), 1) << "said once: " << log.warnings.join(u'\n').toStdString();
        EXPECT_TRUE(log.warnings.first().startsWith(QStringLiteral("システムの音声合成を使えません")))
            << log.warnings.first().toStdString();
        EXPECT_TRUE(again.names.isEmpty());
    }
    EXPECT_TRUE(system.names.isEmpty());
    EXPECT_TRUE(system.platformEngine.isEmpty());
    // With no module there is nothing to make an engine with, so the function is left empty; the
    // choice has to work without calling it.
    EXPECT_FALSE(system.make);

    // The voice settings file chose the system's engine on a machine that had the module.
    QTemporaryDir dir;
    const QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
    VoiceSettings chosen;
    chosen.engine = QStringLiteral("speechd");
    // The entry is complete and in range, so the one reason for not taking speechd is that it is
    // not on offer.
    chosen.byEngine[chosen.engine] = SpeechSettings {chosen.engine, QString(), 0.0, 0.0, 0.8};
    ASSERT_TRUE(voicesettings::write(voiceFile, chosen));

    ManualTime clock;
    FakeAudioOutput audio {clock};
    SpeechEngineChoice choice(audio, voiceFile, system);
    EXPECT_EQ(choice.engineInUse(), kBuiltIn);
    EXPECT_EQ(choice.engineNames(), QStringList {kBuiltIn}) << "no system engine is offered";
    // done tells that the answer came and up what it was; waiting for up alone would make a
    // refusal look like a timeout.
    bool done = false;
    bool up = false;
    choice.create([&](bool ok) {
        done = true;
        up = ok;
    });
    ASSERT_TRUE(runEventsUntil([&] { return done; }, 5000));
    EXPECT_TRUE(up);
    choice.speak(QStringLiteral("つぎは、しやくしょまえ です。"));
    EXPECT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));

    // Keeps the built-in voice's values and changes the engine name alone, so the name is what
    // gets refused.
    SpeechSettings other = choice.settings();
    other.engine = QStringLiteral("speechd");
    choice.setSettings(other);
    EXPECT_EQ(choice.engineInUse(), kBuiltIn) << "an engine that is not offered is not taken";
}

} // namespace
