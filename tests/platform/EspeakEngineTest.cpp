// The built-in voice over libespeak-ng, playing into a recording sound output (and the silent
// real one): it comes up, speaks Japanese kana on its own channel, stops at once, follows rate,
// pitch and volume, and plays a long text's first clause before the rest.
#include "speech/EspeakEngine.h"
#include "audio/AudioSinkOutput.h"
#include "speech/EspeakVoiceName.h"
#include "tests/support/PcmMeasures.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SoundFakes.h"

#include <gtest/gtest.h>

namespace {

const QString kAlias = QString::fromUtf16(EspeakEngine::kAlias);
// Written in kana, since the engine does not read kanji itself.
const QString kSentence = QStringLiteral("つぎは、しやくしょまえ です。");

class EspeakEngineTest : public ::testing::Test {
protected:
    // Creates the engine and waits for it; false when it did not come up.
    bool bringUp(EspeakEngine& engine)
    {
        // create() reports through a callback that may come later from the event loop, so events
        // are run for up to 5000 ms. A refusal and a timeout both end in false.
        bool done = false;
        bool up = false;
        engine.create([&](bool ok) {
            done = true;
            up = ok;
        });
        return runEventsUntil([&] { return done; }, 5000) && up;
    }

    // The sounds opened on the voice's channel so far.
    std::vector<Pcm> voiceSounds() const
    {
        // audio.opened keeps every sound opened during the test, in order, also those of engines
        // already gone. Callers therefore compare counts or take a position, not just the first
        // entry.
        std::vector<Pcm> sounds;
        for (const auto& [alias, pcm] : audio.opened)
            if (alias == kAlias) sounds.push_back(pcm);
        return sounds;
    }

    // Speaks text with settings and returns the first sound it opens.
    Pcm spokenWith(const SpeechSettings& settings, const QString& text)
    {
        // Each call makes its own engine, so the settings hold from the start and nothing carries
        // over from the sample before.
        EspeakEngine engine(audio, settings);
        EXPECT_TRUE(bringUp(engine));
        // Sounds of earlier calls are still in the list, so the new one is found at this index:
        // with two sounds before, it is voiceSounds()[2].
        const std::size_t before = voiceSounds().size();
        engine.speak(text);
        EXPECT_TRUE(runEventsUntil([&] { return voiceSounds().size() > before; }, 5000));
        // After a timeout an empty Pcm is returned instead of reading past the end of the list.
        return voiceSounds().size() > before ? voiceSounds()[before] : Pcm {};
    }

    // Declared before audio, which is built on it. A fake sound ends only when a test moves this
    // clock, however long the test really takes.
    ManualTime clock;
    FakeAudioOutput audio {clock};
};

TEST_F(EspeakEngineTest, ComesUpWithTheJapaneseVoiceAndSpeaksOnItsOwnChannelUntilTheSoundEnds)
{
    EspeakEngine engine(audio);
    // An engine that has not been created yet already counts as ready, meaning not speaking.
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusReady);
    ASSERT_TRUE(bringUp(engine));
    EXPECT_GE(engine.startMs(), 0);
    EXPECT_TRUE(engine.voiceNames().contains(QStringLiteral("ja")));
    EXPECT_EQ(engine.settings().voice, QStringLiteral("ja"));
    EXPECT_EQ(engine.engineNames(), QStringList {QString::fromUtf16(EspeakEngine::kName)});
    EXPECT_FALSE(engine.readsKanji()) << "the reading stage goes before it";

    engine.speak(kSentence);
    // Speaking starts with the call, before any sound exists: the time spent on synthesis belongs
    // to it.
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusSpeaking);
    ASSERT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
    EXPECT_GE(engine.lastSoundDelayUs(), 0);
    const std::vector<Pcm> sounds = voiceSounds();
    ASSERT_EQ(sounds.size(), 1U) << "a short sentence is one piece";
    const Pcm& pcm = sounds.front();
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_GE(pcm.sampleRate, 16000);
    // Eleven kana said at the normal rate: a second or more, not a click and not a spelling out.
    EXPECT_GT(pcm.durationMs(), 1000);
    EXPECT_LT(pcm.durationMs(), 5000);
    // Guards against a sound of the right length that holds only silence.
    EXPECT_GT(pcmmeasures::peak(pcm.samples), 0.1f);

    // Real time passes here but the manual clock stands still, so the sound has not ended and the
    // status must not change.
    runEventsFor(50);
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusSpeaking) << "still playing";
    // Jumps to the end of the sound. The engine notices once events run again.
    clock.now += pcm.durationMs();
    EXPECT_TRUE(runEventsUntil([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 1000));
    engine.release();
}

TEST_F(EspeakEngineTest, StopSilencesAtOnceAndNothingOfThatSpeechPlaysAfterwards)
{
    EspeakEngine engine(audio);
    ASSERT_TRUE(bringUp(engine));
    engine.speak(kSentence);
    ASSERT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
    engine.stop();
    EXPECT_FALSE(audio.isPlaying(kAlias)) << "stopped within the call";
    // The close is the last entry in the log, so nothing was opened on any channel after it.
    EXPECT_EQ(audio.log.back(), QStringLiteral("close ") + kAlias);
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusReady);

    // Stopped before its synthesis came back: the sound is dropped when it does.
    const QString longText = QStringLiteral("つぎは、こくさいくうこう だいに たーみなるびるまえ です。"
                                            "おおりのかたは、ちかくの ぼたんを おしてください。");
    const std::size_t before = voiceSounds().size();
    engine.speak(longText);
    // No events run between speak() and stop(), so the speech is cancelled before its sound can be
    // opened. The 300 ms that follow give a late result the chance to turn up.
    engine.stop();
    runEventsFor(300);
    EXPECT_EQ(voiceSounds().size(), before);
    EXPECT_FALSE(audio.isPlaying(kAlias));
    engine.stop(); // silent: harmless
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusReady);
}

// The clock never moves here, so the first sound would go on for ever. A second sound can appear
// only if the new speech cuts off the old one and does not wait for it.
TEST_F(EspeakEngineTest, ANewSpeechReplacesTheOneSounding)
{
    EspeakEngine engine(audio);
    ASSERT_TRUE(bringUp(engine));
    engine.speak(QStringLiteral("このバスは、くうこうれんらくせん です。"));
    ASSERT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
    const qint64 first = voiceSounds().back().durationMs();
    engine.speak(QStringLiteral("つぎは、しおみ です。"));
    ASSERT_TRUE(runEventsUntil([&] { return voiceSounds().size() == 2; }, 5000));
    // The second text is the shorter one, so its length shows which speech the new sound belongs
    // to.
    EXPECT_LT(voiceSounds().back().durationMs(), first);
    EXPECT_TRUE(audio.isPlaying(kAlias));
}

TEST_F(EspeakEngineTest, ALongTextPlaysItsFirstClauseFirstAndTheRestWhenThatHasBeenHeard)
{
    EspeakEngine engine(audio);
    ASSERT_TRUE(bringUp(engine));
    const QString sentence = QStringLiteral("こくさいくうこう だいに たーみなるびるまえ です。");
    // The first clause ends at the first comma, and the five sentences after it form the rest. The
    // length check below makes sure the text is above the limit for being spoken whole.
    const QString text = QStringLiteral("つぎは、") + sentence.repeated(5);
    ASSERT_GT(text.size(), EspeakEngine::kWholeTextChars);
    engine.speak(text);
    ASSERT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
    runEventsFor(100); // the rest is made meanwhile, but waits for the first to be heard
    // Still one sound, because the clock has not moved and the first piece counts as unheard.
    ASSERT_EQ(voiceSounds().size(), 1U);
    const qint64 firstMs = voiceSounds().front().durationMs();
    clock.now += firstMs;
    ASSERT_TRUE(runEventsUntil([&] { return voiceSounds().size() == 2; }, 2000));
    EXPECT_GT(voiceSounds().back().durationMs(), 3 * firstMs) << "the rest is the longer part";
    // The status stays on speaking across the change of pieces and returns to ready only after the
    // last one.
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusSpeaking);
    clock.now += voiceSounds().back().durationMs();
    EXPECT_TRUE(runEventsUntil([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 1000));
}

TEST_F(EspeakEngineTest, TextIsCutAfterItsFirstClauseOnlyWhenLong)
{
    // Exactly as long as the limit, so any prefix or closing mark makes the text longer than that.
    // What decides then is whether a clause end has text after it: "つぎは、" splits off, a mark at
    // the very end does not.
    const QString longClause = QString(EspeakEngine::kWholeTextChars, u'あ');
    const struct {
        QString text;
        QStringList pieces;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("   "), {}},
        {kSentence, {kSentence}},
        {QStringLiteral(" つぎは ") + longClause, {QStringLiteral("つぎは ") + longClause}}, // one clause
        {QStringLiteral("つぎは、") + longClause, {QStringLiteral("つぎは、"), longClause}},
        {QStringLiteral("つぎは。、 ") + longClause, {QStringLiteral("つぎは。、"), longClause}},
        {longClause + QStringLiteral("。"), {longClause + QStringLiteral("。")}},
        {QStringLiteral("Next, ") + longClause, {QStringLiteral("Next,"), longClause}},
    };
    // The cases also show that outer spaces go, that a run of marks such as "。、" stays with the
    // first piece, and that an ASCII comma followed by a space ends a clause too.
    for (const auto& c : cases)
        EXPECT_EQ(EspeakEngine::pieces(c.text), c.pieces) << c.text.toStdString();
}

TEST_F(EspeakEngineTest, AMarkSaidAsAPauseTakesNoLongerThanThePause)
{
    const Pcm withDot = spokenWith({}, QStringLiteral("ケンミン・ケンリツ"));
    const Pcm withPause = spokenWith({}, QStringLiteral("ケンミン、ケンリツ"));
    EXPECT_LT(withDot.durationMs(), withPause.durationMs() * 11 / 10);
}

TEST_F(EspeakEngineTest, RatePitchAndVolumeFollowTheSettings)
{
    SpeechSettings normal;
    // Full volume is fixed here so that the loudness checks further down have a known base to
    // scale from.
    normal.volume = 1.0;
    const Pcm atNormal = spokenWith(normal, kSentence);
    ASSERT_GT(atNormal.durationMs(), 0);

    // Rate: faster is shorter, about half at the top of the range, about twice at the bottom.
    const struct {
        double rate;
        // Limits for the duration divided by the duration at normal rate. If the sentence lasts
        // 2000 ms normally, rate 1.0 has to bring it between 700 and 1400 ms, and rate -1.0
        // between 3000 and 5200 ms.
        double lowRatio, highRatio;
    } rates[] = {{1.0, 0.35, 0.7}, {0.5, 0.6, 0.85}, {-1.0, 1.5, 2.6}};
    for (const auto& r : rates) {
        SpeechSettings s = normal;
        s.rate = r.rate;
        // Both durations are converted first, as whole-number division would turn every faster
        // rate into 0.
        const double ratio = double(spokenWith(s, kSentence).durationMs()) / double(atNormal.durationMs());
        EXPECT_GT(ratio, r.lowRatio) << "rate " << r.rate;
        EXPECT_LT(ratio, r.highRatio) << "rate " << r.rate;
    }

    // Pitch: the voice's fundamental goes up and down with it.
    const double pitchNormal = pcmmeasures::medianPitchHz(atNormal.samples, atNormal.sampleRate);
    // With a pitch of 0, meaning none was found, the comparison for the high voice would pass for
    // almost any sample.
    ASSERT_GT(pitchNormal, 0.0);
    SpeechSettings high = normal;
    high.pitch = 1.0;
    SpeechSettings low = normal;
    low.pitch = -1.0;
    const Pcm atHigh = spokenWith(high, kSentence);
    const Pcm atLow = spokenWith(low, kSentence);
    // Asks for a clear step of at least 15 per cent each way, more than small differences between
    // two runs.
    EXPECT_GT(pcmmeasures::medianPitchHz(atHigh.samples, atHigh.sampleRate), pitchNormal * 1.15);
    EXPECT_LT(pcmmeasures::medianPitchHz(atLow.samples, atLow.sampleRate), pitchNormal / 1.15);

    // Volume scales the samples (espeak-ng's own voice varies a little from one synthesis to
    // the next: compared over the whole sentence).
    const auto loudness
        = [](const Pcm& pcm) { return pcmmeasures::rms(pcm.samples.data(), pcm.samples.size()); };
    const double rmsNormal = loudness(atNormal);
    // The limits below are fractions of this value, so a nearly silent base would make them
    // worthless.
    ASSERT_GT(rmsNormal, 0.01);
    for (const double volume : {0.0, 0.25, 0.8}) {
        SpeechSettings s = normal;
        s.volume = volume;
        // The tolerance is eight per cent of the expected loudness. At volume 0 only 1e-9 is left,
        // so the samples must be silent, yet spokenWith() still expects a sound to be opened.
        EXPECT_NEAR(loudness(spokenWith(s, kSentence)), rmsNormal * volume, rmsNormal * volume * 0.08 + 1e-9)
            << "volume " << volume;
    }
}

// Settings can be given before create(). Numbers are clamped to the nearest end, 3.0 to 1.0 and
// -2.0 to -1.0, the foreign engine name is replaced by the engine's own, and the voice name is
// kept as it is.
TEST_F(EspeakEngineTest, SettingsOutOfRangeAreBroughtIntoRangeAndNameTheEngine)
{
    EspeakEngine engine(audio);
    SpeechSettings s;
    s.engine = QStringLiteral("other");
    s.voice = QStringLiteral("ja+f2");
    s.rate = 3.0;
    s.pitch = -2.0;
    s.volume = 1.5;
    engine.setSettings(s);
    EXPECT_EQ(engine.settings().engine, QString::fromUtf16(EspeakEngine::kName));
    EXPECT_EQ(engine.settings().voice, QStringLiteral("ja+f2"));
    EXPECT_DOUBLE_EQ(engine.settings().rate, 1.0);
    EXPECT_DOUBLE_EQ(engine.settings().pitch, -1.0);
    EXPECT_DOUBLE_EQ(engine.settings().volume, 1.0);
}

TEST_F(EspeakEngineTest, AVoiceThatIsNotThereFallsBackToJapaneseAndAVariantIsUsed)
{
    SpeechSettings missing;
    missing.voice = QStringLiteral("no-such-voice");
    {
        EspeakEngine engine(audio, missing);
        ASSERT_TRUE(bringUp(engine));
        EXPECT_TRUE(engine.voiceNames().contains(QStringLiteral("ja+f2")));
        EXPECT_EQ(engine.settings().voice, QStringLiteral("ja")) << "the settings say the voice that speaks";
    }
    SpeechSettings variant;
    variant.voice = QStringLiteral("ja+f2"); // a woman's voice: higher than the default man's
    const Pcm plain = spokenWith({}, kSentence);
    const Pcm female = spokenWith(variant, kSentence);
    EXPECT_GT(pcmmeasures::medianPitchHz(female.samples, female.sampleRate),
        pcmmeasures::medianPitchHz(plain.samples, plain.sampleRate) * 1.3);
}

// libespeak-ng copies a voice name into fixed buffers: a variant of 37 characters ended the
// process ("buffer overflow detected"). Such a name never reaches it, from the settings given
// at the start or later, and every voice the engine offers passes the same check.
TEST_F(EspeakEngineTest, AVoiceNameTheLibraryCannotTakeNeverReachesIt)
{
    const QString tooLong[] = {
        QStringLiteral("ja+") + QString(37, u'a'),
        QStringLiteral("ja+") + QString(espeakvoice::kMaxVariantChars + 1, u'a'),
        QString(300, u'j') + QStringLiteral("+f2"),
    };
    for (const QString& voice : tooLong) {
        SCOPED_TRACE(voice.toStdString());
        SpeechSettings given;
        given.voice = voice;
        EspeakEngine engine(audio, given);
        ASSERT_TRUE(bringUp(engine));
        EXPECT_EQ(engine.settings().voice, QStringLiteral("ja"));
        for (const QString& offered : engine.voiceNames())
            EXPECT_TRUE(espeakvoice::isUsable(offered)) << offered.toStdString();

        SpeechSettings later = engine.settings();
        later.voice = voice;
        later.rate = 0.5;
        engine.setSettings(later);
        EXPECT_EQ(engine.settings().voice, QStringLiteral("ja")) << "the voice before stays";
        EXPECT_DOUBLE_EQ(engine.settings().rate, 0.5) << "the rest is taken";
        const std::size_t before = voiceSounds().size();
        engine.speak(kSentence);
        EXPECT_TRUE(runEventsUntil([&] { return voiceSounds().size() > before; }, 5000));
    }
}

TEST_F(EspeakEngineTest, NothingHappensBeforeCreateOrAfterRelease)
{
    EspeakEngine engine(audio);
    engine.speak(kSentence); // before create: ignored
    engine.stop();
    runEventsFor(50);
    EXPECT_TRUE(voiceSounds().empty());
    ASSERT_TRUE(bringUp(engine));
    engine.speak(kSentence);
    // Comes straight after speak(), with no events in between, so the result of the synthesis
    // finds the engine already released.
    engine.release(); // during synthesis: returns, and nothing plays
    runEventsFor(200);
    EXPECT_TRUE(voiceSounds().empty());
    engine.speak(kSentence);
    // A second release, and a speak() before it, must do nothing.
    engine.release();
    runEventsFor(50);
    EXPECT_TRUE(voiceSounds().empty());
    bool readyCalled = false;
    bool readyOk = true;
    engine.create([&](bool ok) {
        readyCalled = true;
        readyOk = ok;
    });
    // No events are run before this check: a released engine has to answer within create() itself,
    // unlike the first create(), which may take its time.
    EXPECT_TRUE(readyCalled);
    EXPECT_FALSE(readyOk) << "a released engine does not come up again";
}

// The manual clock plays no part with this output. The speech runs in real time, which is why up
// to 8000 ms are allowed for it to end.
TEST_F(EspeakEngineTest, WithoutASoundDeviceSpeechTakesItsTimeAndEnds)
{
    AudioSinkOutput silent(nullptr, false); // what the program has without a sound server
    EspeakEngine engine(silent);
    ASSERT_TRUE(bringUp(engine));
    engine.speak(QStringLiteral("つぎは、しおみ です。"));
    // A time left on the channel shows that the sound was accepted and is being timed although
    // nothing can be heard.
    ASSERT_TRUE(runEventsUntil([&] { return silent.remainingMs(kAlias) > 0; }, 5000));
    EXPECT_EQ(engine.status(), ISpeechEngine::kStatusSpeaking);
    EXPECT_TRUE(runEventsUntil([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 8000));
    engine.speak(QStringLiteral("つぎは、しおみ です。"));
    engine.release();
    // Releasing during a speech has to leave nothing running on the channel.
    EXPECT_EQ(silent.remainingMs(kAlias), 0);
}

} // namespace

namespace {

TEST_F(EspeakEngineTest, LatinScriptRunsGoToTheEnglishVoiceAndTheRestToTheJapanese)
{
    using Run = EspeakEngine::VoiceRun;
    const struct {
        QString text;
        QList<Run> runs;
    } cases[] = {
        {QStringLiteral("ツギワ、シヤクショマエデス。The next stop is Shiyakusho-mae."),
            {Run {false, QStringLiteral("ツギワ、シヤクショマエデス。")},
                Run {true, QStringLiteral("The next stop is Shiyakusho-mae.")}}},
        // Numbers and marks among the words go with them; spaces come out single.
        {QStringLiteral("ノリバ Bus stop  No. 3"),
            {Run {false, QStringLiteral("ノリバ")}, Run {true, QStringLiteral("Bus stop No. 3")}}},
        {QStringLiteral("Ｅｋｉｍａｅ　エキマエ・デス"),
            {Run {true, QStringLiteral("Ekimae")}, Run {false, QStringLiteral("エキマエ、デス")}}},
        {kSentence, {Run {false, kSentence}}},
        {QStringLiteral("Thank you."), {Run {true, QStringLiteral("Thank you.")}}},
        {QStringLiteral("県"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EspeakEngine::voiceRuns(c.text), c.runs) << c.text.toStdString();

    EXPECT_EQ(EspeakEngine::englishVoice(QStringLiteral("ja")), QStringLiteral("en"));
    EXPECT_EQ(EspeakEngine::englishVoice(QStringLiteral("ja+f3")), QStringLiteral("en+f3"));

    // A long text: the first clause of its first run first, all the rest after it.
    const QString longJapanese = QStringLiteral("つぎは、") + QString(EspeakEngine::kWholeTextChars, u'あ');
    const QList<QList<Run>> pieces
        = EspeakEngine::runPieces({Run {false, longJapanese}, Run {true, QStringLiteral("Next stop.")}});
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0], (QList<Run> {Run {false, QStringLiteral("つぎは、")}}));
    EXPECT_EQ(pieces[1],
        (QList<Run> {Run {false, QString(EspeakEngine::kWholeTextChars, u'あ')},
            Run {true, QStringLiteral("Next stop.")}}));
    EXPECT_EQ(EspeakEngine::runPieces({Run {true, QStringLiteral("Next.")}}).size(), 1);
}

TEST_F(EspeakEngineTest, AMixedLineIsOneSoundOnTheVoiceChannelWithTheEnglishSaidInEnglish)
{
    EspeakEngine engine(audio);
    engine.setPhonemeTrace(true);
    ASSERT_TRUE(bringUp(engine));
    const QString japanese = QStringLiteral("ツギワ、エキマエデス。");
    const QString english = QStringLiteral("The next stop is Ekimae.");
    engine.speak(japanese + english);
    ASSERT_TRUE(runEventsUntil([&] { return audio.isPlaying(kAlias); }, 5000));
    const std::vector<Pcm> sounds = voiceSounds();
    ASSERT_EQ(sounds.size(), 1U) << "one piece, one stream";
    const QList<EspeakEngine::SpokenRun>& said = engine.lastSpoken();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0].voice, QStringLiteral("ja"));
    EXPECT_EQ(said[0].text, japanese);
    EXPECT_EQ(said[1].voice, QStringLiteral("en"));
    EXPECT_EQ(said[1].text, english);
    // English phonemes (espeak-ng's en: "D@ n'Ekst st'0p Iz ..."), not letter names.
    EXPECT_TRUE(said[1].phonemes.startsWith(QStringLiteral("D@ n'Ekst st'0p")))
        << said[1].phonemes.toStdString();
    EXPECT_FALSE(said[0].phonemes.isEmpty());
    // The English follows the Japanese at once: its sound is the end of the one sound, and the
    // silence between them is no longer than a comma's pause.
    const Pcm& pcm = sounds.front();
    EXPECT_EQ(said[1].offset + said[1].samples, qsizetype(pcm.samples.size()));
    const auto stretches = pcmmeasures::soundingStretches(pcm.samples, pcm.sampleRate, 0.01, 0.0);
    double longestGapMs = 0;
    for (std::size_t i = 1; i < stretches.size(); ++i)
        longestGapMs = std::max(longestGapMs, stretches[i].startMs - stretches[i - 1].endMs);
    EXPECT_LE(longestGapMs, EspeakEngine::kRunPauseMs + 5.0);

    // The next Japanese line is said by the Japanese voice again.
    clock.now += pcm.durationMs();
    ASSERT_TRUE(runEventsUntil([&] { return engine.status() == ISpeechEngine::kStatusReady; }, 1000));
    engine.speak(kSentence);
    ASSERT_TRUE(runEventsUntil([&] { return voiceSounds().size() == 2; }, 5000));
    ASSERT_EQ(engine.lastSpoken().size(), 1);
    EXPECT_EQ(engine.lastSpoken()[0].voice, QStringLiteral("ja"));
    engine.release();
}

} // namespace
