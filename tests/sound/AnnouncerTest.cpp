// Announcements on fake sound, speech and frame: loading, stepping, the pre-announcement sounds
// and the frame's state as the engine comes up.
#include "sound/Announcer.h"
#include "platform/Cp932.h"
#include "settings/OptionStore.h"
#include "sound/SpeechAdvice.h"
#include "tests/support/SoundFakes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Captions expected on the frame. The first appears once the engine is up, the second while it is
// still starting and after it has failed.
const QString kReady = QStringLiteral("音合使用可");
const QString kNotReady = QStringLiteral("音合使用不可");

// Drives one Announcer through loads, steps and engine start-up, and reads the outcome from the
// fakes: calls lists sounds with their channel and mode, log lists engine calls, and events
// interleaves both in order. The fake engine comes up within startSpeech unless autoReady is
// switched off; then finishCreate decides when and how it ends.
class AnnouncerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder keeps its trailing separator because file names are appended to it directly.
        folder = dir.path() + QDir::separator();
        auto& pre = options.sounds.preAnnouncement;
        pre.fixed = QStringLiteral("snd3.wav");
        // Flags 1, 2 and 3 get snd4, snd5 and snd6, while the fixed sound is snd3. The file name
        // in a log thus tells which setting chose the sound.
        for (int flag = 1; flag <= 3; ++flag)
            pre.byFlag[std::size_t(flag - 1)] = QStringLiteral("snd%1.wav").arg(3 + flag);
        sound.events = &events;
        speech.events = &events;
    }

    void writeAnnouncementFile(const QString& route, const QString& text)
    {
        QFile f(folder + route + QStringLiteral("tp.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cp932::encode(text).value());
    }
    // count rows "row N" with the given step and chime flags
    void writeRows(const QString& route, int count, const std::vector<std::pair<int, int>>& flags = {})
    {
        QString text;
        for (int i = 1; i <= count; ++i) {
            // Rows beyond the end of flags get 0,0, so a test lists only the flags it needs.
            const auto f = std::size_t(i - 1) < flags.size() ? flags[std::size_t(i - 1)] : std::pair {0, 0};
            text += QStringLiteral("\"row %1\",%2,%3\r\n").arg(i).arg(f.first).arg(f.second);
        }
        writeAnnouncementFile(route, text);
    }
    void selectFixedSound(bool fixed)
    {
        options.sounds.preAnnouncement.choice
            = fixed ? OptionValues::SoundChoice::Fixed : OptionValues::SoundChoice::ByValue;
    }

    QTemporaryDir dir;
    QString folder;
    OptionStore options;
    FakeSoundPlayer sound;
    FakeSpeech speech;
    FakeFrame frame;
    QStringList events;
    // Declared last because it is given references to the members above: they have to exist before
    // it and outlive it. It is built before SetUp runs, yet changes a test makes to options later
    // still take effect.
    Announcer announcer {options, sound, speech, frame};
};

TEST_F(AnnouncerTest, RightAfterALoadNextSpeaksRowOneAndBackStaysSilent)
{
    announcer.startSpeech();
    writeRows(QStringLiteral("12"), 3);
    announcer.loadAnnouncements(folder, QStringLiteral("12"));
    EXPECT_EQ(announcer.lineCount(), 3);
    EXPECT_EQ(announcer.position(), 0);

    // From position 0, back moves onto row 1 without speaking it.
    announcer.announceBack();
    EXPECT_EQ(announcer.position(), 1);
    EXPECT_TRUE(events.isEmpty());

    // Loading again puts the position back to 0. Without this the next step would go to row 2.
    announcer.loadAnnouncements(folder, QStringLiteral("12"));
    announcer.announceNext();
    EXPECT_EQ(announcer.position(), 1);
    // The engine is stopped before every announcement.
    EXPECT_EQ(speech.log, (QStringList {QStringLiteral("stop"), QStringLiteral("speak row 1")}));
}

TEST_F(AnnouncerTest, AtTheEndsNothingSoundsButTheStepFlagOfTheRowStillCounts)
{
    announcer.startSpeech();
    selectFixedSound(true);
    // Both rows have step flag 1, so the flag can be seen to count at either end; their chime
    // flags 1 and 2 differ.
    writeRows(QStringLiteral("5"), 2, {{1, 1}, {1, 2}});
    announcer.loadAnnouncements(folder, QStringLiteral("5"));
    announcer.announceNext();
    announcer.announceNext();
    events.clear();

    announcer.announceNext(); // past the last row
    EXPECT_EQ(announcer.position(), 2);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(announcer.stepFlag(announcer.position()), 1); // the console still steps the fares

    // This first step goes from row 2 to row 1 and sounds; the second stays on row 1 silently.
    // That is why events holds just one chime and one speech.
    announcer.announceBack();
    announcer.announceBack(); // before the first row
    EXPECT_EQ(announcer.position(), 1);
    EXPECT_EQ(events, (QStringList {QStringLiteral("sound snd4.wav"), QStringLiteral("speak row 1")}));
    EXPECT_EQ(announcer.stepFlag(announcer.position()), 1);
}

TEST_F(AnnouncerTest, AShorterFileReplacesTheRowsBefore)
{
    announcer.startSpeech();
    writeRows(QStringLiteral("1"), 10, std::vector<std::pair<int, int>>(10, {1, 3}));
    announcer.loadAnnouncements(folder, QStringLiteral("1"));
    announcer.announceNext();
    writeRows(QStringLiteral("2"), 3);
    announcer.loadAnnouncements(folder, QStringLiteral("2"));
    EXPECT_EQ(announcer.lineCount(), 3);
    EXPECT_EQ(announcer.position(), 0);
    // Row 4 existed only in the ten-row file, where its flag was 1. Row 3 exists in both, so its
    // chime flag must drop from 3 to 0.
    EXPECT_EQ(announcer.stepFlag(4), 0); // rows of the old file are gone
    EXPECT_EQ(announcer.chimeFlag(3), 0);
    EXPECT_EQ(announcer.speechText(3), QStringLiteral("row 3"));
}

TEST_F(AnnouncerTest, FlagsOutsideTheRowsAreZero)
{
    writeRows(QStringLiteral("1"), 2, {{1, 2}, {1, 3}});
    announcer.loadAnnouncements(folder, QStringLiteral("1"));
    // With two rows, valid numbers are 1 and 2. The positions just outside, and -1, have to answer
    // 0 instead of reaching past the rows.
    for (qint32 row : {-1, 0, 3, 4})
        EXPECT_EQ(announcer.stepFlag(row) + announcer.chimeFlag(row), 0) << row;
    EXPECT_EQ(announcer.chimeFlag(1), 2);
    EXPECT_EQ(announcer.chimeFlag(2), 3);
}

TEST_F(AnnouncerTest, PreAnnouncementSoundByFlagOnS3NextAndS2Back)
{
    announcer.startSpeech();
    selectFixedSound(false);
    options.sounds.preAnnouncement.playback = OptionValues::Playback::Asynchronous; // not synchronised
    // chime flags 0..4, -1 and 3
    writeRows(QStringLiteral("7"), 7, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, -1}, {0, 3}});
    announcer.loadAnnouncements(folder, QStringLiteral("7"));
    // Only flags 1 to 3 have a sound: 0, 4 and -1 stay silent. Seven steps therefore give four
    // calls, with snd6 twice for the two rows flagged 3.
    for (int i = 0; i < 7; ++i)
        announcer.announceNext();
    EXPECT_EQ(sound.calls,
        (QStringList {QStringLiteral("snd4.wav S3 async"), QStringLiteral("snd5.wav S3 async"),
            QStringLiteral("snd6.wav S3 async"), QStringLiteral("snd6.wav S3 async")}));
    sound.calls.clear();
    // The playback option is looked up at each announcement, so switching it between steps works
    // without another load.
    options.sounds.preAnnouncement.playback = OptionValues::Playback::Synchronous; // synchronised
    // Starts at row 7 and visits rows 6 down to 1, with flags -1, 4, 3, 2, 1 and 0. Three of them
    // have a sound: snd6, snd5, snd4.
    for (int i = 0; i < 6; ++i)
        announcer.announceBack();
    EXPECT_EQ(sound.calls,
        (QStringList {QStringLiteral("snd6.wav S2 sync"), QStringLiteral("snd5.wav S2 sync"),
            QStringLiteral("snd4.wav S2 sync")}));
}

TEST_F(AnnouncerTest, FixedSoundOnNextWhileBackFollowsTheFlag)
{
    announcer.startSpeech();
    selectFixedSound(true);
    // Going forward, the fixed sound plays whatever the flag is, even 0 or 9. Going back, row 2
    // plays snd5 for its flag 2 and row 1 plays nothing for its flag 0.
    writeRows(QStringLiteral("3"), 3, {{0, 0}, {0, 2}, {0, 9}});
    announcer.loadAnnouncements(folder, QStringLiteral("3"));
    announcer.announceNext();
    announcer.announceNext();
    announcer.announceNext();
    announcer.announceBack();
    announcer.announceBack();
    EXPECT_EQ(sound.calls,
        (QStringList {QStringLiteral("snd3.wav S3 sync"), QStringLiteral("snd3.wav S3 sync"),
            QStringLiteral("snd3.wav S3 sync"), QStringLiteral("snd5.wav S2 sync")}));
    // The sound comes before the speech of its row.
    EXPECT_EQ(
        events.mid(0, 2), (QStringList {QStringLiteral("sound snd3.wav"), QStringLiteral("speak row 1")}));

    options.sounds.preAnnouncement.fixed.clear(); // no fixed sound chosen: speech only
    sound.calls.clear();
    // Steps to row 2, whose flag 2 would have a sound of its own. An empty fixed choice does not
    // fall back to it.
    announcer.announceNext();
    EXPECT_TRUE(sound.calls.isEmpty());
}

TEST_F(AnnouncerTest, AnEngineErrorAfterSpeakingStopsTheSpeech)
{
    announcer.startSpeech();
    writeRows(QStringLiteral("1"), 1);
    announcer.loadAnnouncements(folder, QStringLiteral("1"));
    // The status is asked after the text is handed over, so the log shows the usual stop, the
    // speech, and then a second stop caused by the error.
    speech.statusValue = ISpeechEngine::kStatusError;
    announcer.announceNext();
    EXPECT_EQ(speech.log,
        (QStringList {QStringLiteral("stop"), QStringLiteral("speak row 1"), QStringLiteral("stop")}));
}

TEST_F(AnnouncerTest, FrameFollowsEngineAndLoads)
{
    // Holds the engine in its starting state until finishCreate is called below.
    speech.autoReady = false;
    announcer.startSpeech();
    EXPECT_EQ(frame.caption, kNotReady);
    EXPECT_FALSE(frame.frameEnabled);
    EXPECT_FALSE(announcer.speechReady());

    // A route set while the engine is still starting keeps everything disabled ...
    writeRows(QStringLiteral("12"), 2);
    // The rows are read although the engine is not up; the load's success is remembered and takes
    // effect when the engine arrives.
    announcer.loadAnnouncements(folder, QStringLiteral("12"));
    EXPECT_FALSE(frame.frameEnabled);
    EXPECT_FALSE(frame.buttonsEnabled);
    announcer.announceNext(); // (the buttons cannot be pressed; nothing is spoken either way)
    EXPECT_TRUE(speech.log.isEmpty());

    // ... and the engine coming up enables frame and buttons as if it had been there first.
    speech.finishCreate(true);
    EXPECT_TRUE(announcer.speechReady());
    EXPECT_EQ(frame.caption, kReady);
    EXPECT_TRUE(frame.frameEnabled);
    EXPECT_TRUE(frame.buttonsEnabled);

    // A route without an announcement file disables the frame; the old rows stay.
    announcer.loadAnnouncements(folder, QStringLiteral("99"));
    EXPECT_FALSE(frame.frameEnabled);
    EXPECT_EQ(announcer.lineCount(), 2);
    // A good load after a failed one enables the frame again, so a missing file has no lasting
    // effect.
    announcer.loadAnnouncements(folder, QStringLiteral("12"));
    EXPECT_TRUE(frame.frameEnabled);
}

TEST_F(AnnouncerTest, TheFileNameIsFoundInAnyCase)
{
    announcer.startSpeech();
    struct Case {
        QStringList files; // in the folder, each with one row naming itself
        QString loaded; // the file whose row is read; empty: none
    };
    // The case with both 12TP.CSV and 12tp.csv needs a case-sensitive file system to hold two
    // files. The last case has names that merely contain or resemble the wanted one: the whole
    // name must match, so neither 012tp.csv nor 2tp.csv serves route 12.
    const Case cases[] = {
        {{QStringLiteral("12tp.csv")}, QStringLiteral("12tp.csv")},
        {{QStringLiteral("12Tp.csv")}, QStringLiteral("12Tp.csv")}, // as the options dialog names it
        {{QStringLiteral("12TP.CSV")}, QStringLiteral("12TP.CSV")},
        {{QStringLiteral("12TP.CSV"), QStringLiteral("12tp.csv")}, QStringLiteral("12tp.csv")}, // exact first
        {{QStringLiteral("12tp.csv.bak"), QStringLiteral("012tp.csv"), QStringLiteral("2tp.csv")}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        // A folder of its own for each case keeps one case's spellings from being found by the
        // next.
        QTemporaryDir caseDir;
        ASSERT_TRUE(caseDir.isValid());
        for (const QString& name : c.files) {
            QFile f(caseDir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(cp932::encode(QStringLiteral("\"%1\",0,0\r\n").arg(name)).value());
        }
        writeRows(QStringLiteral("1"), 2); // a route before, so a failed load is seen
        announcer.loadAnnouncements(folder, QStringLiteral("1"));
        announcer.loadAnnouncements(caseDir.path() + QDir::separator(), QStringLiteral("12"));
        if (c.loaded.isEmpty()) {
            EXPECT_FALSE(frame.frameEnabled);
            // The two rows of route 1 are still there, which tells a failed load from one that
            // read the single row of a wrong file.
            EXPECT_EQ(announcer.lineCount(), 2);
        } else {
            EXPECT_TRUE(frame.frameEnabled);
            EXPECT_EQ(announcer.lineCount(), 1);
            EXPECT_EQ(announcer.speechText(1), c.loaded);
        }
    }
}

TEST_F(AnnouncerTest, EngineThatComesUpAfterAFailedLoadLeavesTheFrameDisabled)
{
    speech.autoReady = false;
    announcer.startSpeech();
    // No such file was written, so the load fails while the engine is still starting. The engine's
    // later success may change the caption but must not enable the frame.
    announcer.loadAnnouncements(folder, QStringLiteral("404"));
    speech.finishCreate(true);
    EXPECT_EQ(frame.caption, kReady);
    EXPECT_FALSE(frame.frameEnabled);
    EXPECT_FALSE(frame.buttonsEnabled);
}

TEST_F(AnnouncerTest, WithoutSpeechALoadLeavesFrameAndButtonsDisabled)
{
    speech.autoReady = false;
    announcer.startSpeech();
    // The engine reports that it could not start, and the load comes after that.
    speech.finishCreate(false);
    writeRows(QStringLiteral("12"), 2);
    announcer.loadAnnouncements(folder, QStringLiteral("12"));
    EXPECT_FALSE(announcer.speechReady());
    EXPECT_EQ(frame.caption, kNotReady);
    EXPECT_FALSE(frame.frameEnabled);
    EXPECT_FALSE(frame.buttonsEnabled);
    EXPECT_EQ(announcer.lineCount(), 2); // the rows are read all the same
}

TEST_F(AnnouncerTest, WithoutSpeechTheFramesToolTipSaysWhyAndWhatToInstall)
{
    const struct {
        SpeechFailure failure;
        QStringList says; // the cause and the remedy
    } cases[] = {
        {SpeechFailure::NoService,
            {QStringLiteral("見つかりません"), QStringLiteral("speech-dispatcher"),
                QStringLiteral("qt6-speech-speechd-plugin")}},
        {SpeechFailure::NoJapaneseVoice,
            {QStringLiteral("日本語の音声がありません"), QStringLiteral("speech-dispatcher-espeak-ng")}},
        {SpeechFailure::NotAnswering, {QStringLiteral("応答しません"), QStringLiteral("起動し直して")}},
        {SpeechFailure::None, {QStringLiteral("使えません"), QStringLiteral("speech-dispatcher")}},
    };
    QStringList seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.failure));
        // Each case gets its own engine, frame and announcer, so no tool tip is left over from the
        // case before.
        FakeSpeech failing;
        failing.autoReady = false;
        FakeFrame shown;
        Announcer withoutSpeech(options, sound, failing, shown);
        withoutSpeech.startSpeech();
        EXPECT_FALSE(shown.toolTip.isEmpty()); // still starting: says so
        const QString starting = shown.toolTip;
        // The cause has to be set before finishCreate, because the announcer builds its tool tip
        // when the engine reports the failure.
        failing.failureValue = c.failure;
        failing.finishCreate(false);
        EXPECT_EQ(shown.caption, kNotReady);
        EXPECT_NE(shown.toolTip, starting);
        for (const QString& part : c.says)
            EXPECT_TRUE(shown.toolTip.contains(part))
                << part.toStdString() << " in " << shown.toolTip.toStdString();
        // Every cause needs its own wording; a shared text would fail here even if it contained
        // all the expected parts.
        EXPECT_FALSE(seen.contains(shown.toolTip));
        seen << shown.toolTip;
    }
}

TEST_F(AnnouncerTest, AnEngineThatComesUpTakesTheToolTipAway)
{
    speech.autoReady = false;
    announcer.startSpeech();
    EXPECT_FALSE(frame.toolTip.isEmpty());
    speech.finishCreate(true);
    EXPECT_EQ(frame.caption, kReady);
    EXPECT_TRUE(frame.toolTip.isEmpty());
}

TEST_F(AnnouncerTest, AFailedLoadKeepsTheRowsAsFarAsItCame)
{
    announcer.startSpeech();
    // Row 2 has a valid step flag, but its chime flag 99999 does not fit qint16, so reading stops
    // in the middle of that row and row 3 is never reached.
    writeAnnouncementFile(QStringLiteral("8"), QStringLiteral("\"a\",1,1\r\n\"b\",1,99999\r\n\"c\",0,0\r\n"));
    announcer.loadAnnouncements(folder, QStringLiteral("8"));
    EXPECT_FALSE(frame.frameEnabled);
    EXPECT_EQ(announcer.lineCount(), 3);
    // After a failed load the position is the row that failed, not 0 as after a good one.
    EXPECT_EQ(announcer.position(), 2);
    EXPECT_EQ(announcer.speechText(1), QStringLiteral("a"));
    // The step flag was read before the chime flag failed, so it is kept.
    EXPECT_EQ(announcer.stepFlag(2), 1);
    EXPECT_EQ(announcer.speechText(3), QString());
}

TEST_F(AnnouncerTest, StopAdjustAndRelease)
{
    announcer.startSpeech();
    // An address that is never dereferenced, only compared. No real widget is needed, and using it
    // as one would crash.
    QWidget* owner = reinterpret_cast<QWidget*>(0x1); // only handed through
    QString shownTitle;
    QWidget* shownOwner = nullptr;
    // Replaces the dialog with a function that records its arguments. It captures local variables
    // by reference, so adjustVoice must not be called after this test's scope ends.
    announcer.setVoiceDialog([&](QWidget* o, ISpeechEngine& e, const QString& title) {
        shownOwner = o;
        shownTitle = title;
        EXPECT_EQ(&e, &speech);
    });
    announcer.adjustVoice(owner);
    EXPECT_EQ(shownTitle, QStringLiteral("音声の調節"));
    EXPECT_EQ(shownOwner, owner);
    announcer.stopAnnouncement();
    announcer.release();
    // Neither the second release nor the stop after it reaches the engine, so the log holds just
    // one of each.
    announcer.release();
    announcer.stopAnnouncement();
    EXPECT_EQ(speech.log, (QStringList {QStringLiteral("stop"), QStringLiteral("release")}));
}

TEST_F(AnnouncerTest, EngineReadyAfterTheModuleIsGoneIsIgnored)
{
    speech.autoReady = false;
    {
        // Shares the fixture's engine and frame, which outlive it. The engine's answer therefore
        // arrives with nobody left to receive it.
        Announcer shortLived {options, sound, speech, frame};
        shortLived.startSpeech();
    }
    speech.finishCreate(true); // must not touch the destroyed module
    // Still the caption set by startSpeech; a handled answer would have changed it.
    EXPECT_EQ(frame.caption, kNotReady);
}

TEST_F(AnnouncerTest, WithoutASoundDeviceTheToolTipSaysNothingIsHeard)
{
    for (const bool speechUp : {true, false}) {
        SCOPED_TRACE(speechUp);
        FakeSpeech engine;
        engine.autoReady = false;
        FakeFrame shown;
        Announcer silent(options, sound, engine, shown);
        // Set before the engine answers, so the missing device has to be combined with whichever
        // result comes.
        silent.setSoundDeviceMissing(true);
        silent.startSpeech();
        engine.finishCreate(speechUp);
        // Speech may be up ("音合使用可") and still nothing is heard.
        EXPECT_EQ(shown.caption, speechUp ? kReady : kNotReady);
        EXPECT_TRUE(shown.toolTip.contains(QStringLiteral("サウンドサーバー")))
            << shown.toolTip.toStdString();
        EXPECT_TRUE(shown.toolTip.contains(QStringLiteral("音は鳴りません")));
        // Without speech, why there is none is said too.
        EXPECT_EQ(shown.toolTip.contains(speechadvice::unavailable(SpeechFailure::None)), !speechUp);
        // Taking the device warning back updates the tool tip at once. With speech up nothing
        // remains; without it, the reason for the missing speech stays.
        silent.setSoundDeviceMissing(false);
        EXPECT_EQ(shown.toolTip.isEmpty(), speechUp);
    }
}

TEST_F(AnnouncerTest, AMissingOrDamagedAnnouncementFileIsNamedInTheToolTip)
{
    announcer.startSpeech();
    writeRows(QStringLiteral("12"), 3);
    writeAnnouncementFile(QStringLiteral("8"), QStringLiteral("\"a\",1,1\r\n\"b\",1,99999\r\n"));
    // The name is found, but a folder cannot be read as a file. This gives a different message
    // from a name that does not exist.
    QDir(folder).mkdir(QStringLiteral("9tp.csv")); // there, but no file
    // Route 12 loads cleanly between the failures, which shows that a good load clears the message
    // left by the one before.
    const struct {
        const char* route;
        QString says; // empty: the tool tip is empty
    } cases[] = {
        {"12", QString()},
        {"13", QStringLiteral("系統 13 の放送ファイルが見つかりません")},
        {"12", QString()},
        {"9", QStringLiteral("系統 9 の放送ファイルを開けません")},
        {"8", QStringLiteral("系統 8 の放送ファイルの 2 番目の放送が読めません")},
        {"12", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        announcer.loadAnnouncements(folder, QLatin1String(c.route));
        // The caption speaks for the engine alone, so a bad file disables the frame without
        // changing it.
        EXPECT_EQ(frame.caption, kReady);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(frame.frameEnabled);
            EXPECT_TRUE(frame.toolTip.isEmpty()) << frame.toolTip.toStdString();
            continue;
        }
        EXPECT_FALSE(frame.frameEnabled);
        EXPECT_TRUE(frame.toolTip.contains(c.says)) << frame.toolTip.toStdString();
        // The message shows the path with the platform's own separators, so the expected text is
        // converted the same way.
        const QString file
            = QDir::toNativeSeparators(folder + QLatin1String(c.route) + QStringLiteral("tp.csv"));
        EXPECT_TRUE(frame.toolTip.contains(file)) << frame.toolTip.toStdString();
    }
}

} // namespace
