// What the announcements hand the speech engine: spoken kana for an engine that reads kana only,
// the text itself for one that reads kanji, a recorded voice where there is one.
#include "platform/Cp932.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "sound/RecordedVoice.h"
#include "tests/support/SoundFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs a real Announcer on files in a temporary folder, with fake sound, speech and frame. Both
// fakes write into the same events list, which lets a test check the order of chime, recording and
// speech. A test writes its files and sets speech.kanji first, then constructs the Announcer and
// calls start.
class AnnouncerReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + u'/';
        auto& pre = options.sounds.preAnnouncement;
        // The sound follows the row's chime flag: flag 1 takes byFlag[0], while rows with flag 0
        // play nothing. Tests that only look at speech use 0.
        pre.choice = OptionValues::SoundChoice::ByValue;
        pre.byFlag[0] = QStringLiteral("chime.wav");
        sound.events = &events;
        speech.events = &events;
        speech.kanji = false;
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        // The name may contain a subfolder, such as 12tp/2.wav, which has to exist before the file
        // can be opened.
        QDir(folder).mkpath(QFileInfo(folder + name).path());
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeAnnouncements(const QString& text)
    {
        writeFile(QStringLiteral("12tp.csv"), cp932::encode(text).value());
    }
    // Call this after the files are written, since the rows are read here.
    void start(Announcer& a)
    {
        a.startSpeech();
        a.loadAnnouncements(folder, QStringLiteral("12"));
        // What the start-up said in the tool tip (the engine starting, then up) is not the
        // reading's: only what the announcements add is looked at.
        frame.toolTips.clear();
    }

    QTemporaryDir dir;
    QString folder;
    OptionStore options;
    FakeSoundPlayer sound;
    FakeSpeech speech;
    FakeFrame frame;
    QStringList events;
};

TEST_F(AnnouncerReadingTest, AKanaOnlyEngineIsGivenTheSpokenKana)
{
    // The second row has no kanji but still needs a reading: the particle は is spoken ワ, so つぎは
    // becomes ツギワ.
    writeAnnouncements(QStringLiteral("\"次は、3番のりばです。\",0,0\r\n\"つぎは、えきまえです。\",0,0\r\n"));
    Announcer a(options, sound, speech, frame);
    start(a);
    a.announceNext();
    a.announceNext();
    EXPECT_EQ(events,
        (QStringList {QStringLiteral("speak ツギワ、サンバンノリバデス。"),
            QStringLiteral("speak ツギワ、エキマエデス。")}));
    EXPECT_TRUE(frame.toolTips.isEmpty());
}

TEST_F(AnnouncerReadingTest, AnEngineThatReadsKanjiIsGivenTheText)
{
    speech.kanji = true;
    writeAnnouncements(QStringLiteral("\"次は、3番のりばです。\",0,0\r\n"));
    Announcer a(options, sound, speech, frame);
    start(a);
    a.announceNext();
    EXPECT_EQ(events, QStringList {QStringLiteral("speak 次は、3番のりばです。")});
}

TEST_F(AnnouncerReadingTest, TheAnnouncementFoldersDictionaryIsUsed)
{
    writeAnnouncements(QStringLiteral("\"次は、放出です。\",0,0\r\n"));
    // The dictionary lies beside the announcement file, one "text,reading" pair per line. Its
    // bytes are written as they stand, without the CP932 encoding used for announcements.
    writeFile(ReadingStage::dictionaryFileName(), "放出,ハナテン\n");
    Announcer a(options, sound, speech, frame);
    start(a);
    a.announceNext();
    EXPECT_EQ(events, QStringList {QStringLiteral("speak ツギワ、ハナテンデス。")});
}

TEST_F(AnnouncerReadingTest, WithoutMeCabKanaIsSpokenAndKanjiIsReportedOnceInTheToolTip)
{
    writeAnnouncements(QStringLiteral("\"つぎは、えきまえです。\",0,0\r\n\"次は、市役所前です。\",0,0\r\n"
                                      "\"次は、駅前です。\",0,0\r\n"));
    QTemporaryDir noDictionary;
    // The only folder offered for a MeCab dictionary is empty, so no reading can be made for
    // kanji.
    Announcer a(options, sound, speech, frame, ReadingStage({}, {noDictionary.path()}));
    start(a);
    a.announceNext();
    // The kana as written: without MeCab nothing tells the particle は.
    EXPECT_EQ(events, QStringList {QStringLiteral("speak ツギハ、エキマエデス。")});
    EXPECT_TRUE(frame.toolTips.isEmpty());
    a.announceNext();
    a.announceNext();
    // Two rows with kanji were announced, yet the list holds one entry: the message is not
    // repeated for each row.
    EXPECT_EQ(frame.toolTips, QStringList {QStringLiteral("読みを付けられません")});
    // Only the kana of the text are said; no kanji reach the engine.
    EXPECT_EQ(events.mid(1),
        (QStringList {QStringLiteral("speak ハ、デス。"), QStringLiteral("speak ハ、デス。")}));
}

TEST_F(AnnouncerReadingTest, ARecordedVoicePlaysInsteadOfTheTextAfterTheSameChime)
{
    // Step flag first, chime flag second. Rows 1 and 2 both ask for chime 1, and only row 2 has a
    // recording, found by its row number.
    writeAnnouncements(QStringLiteral("\"一つ目\",0,1\r\n\"二つ目\",1,1\r\n\"駅前\",0,0\r\n"));
    writeFile(QStringLiteral("12tp/2.wav"), "RIFF");
    Announcer a(options, sound, speech, frame);
    start(a);
    a.announceNext();
    events.clear();
    a.announceNext();
    const QString recorded = folder + QStringLiteral("12tp/2.wav");
    EXPECT_EQ(events, (QStringList {QStringLiteral("sound chime.wav"), QStringLiteral("sound ") + recorded}));
    EXPECT_EQ(sound.calls.last(), recorded + QStringLiteral(" S4 async"));
    EXPECT_EQ(a.stepFlag(2), 1);

    // The next announcement ends the recording before it is spoken; so does ■.
    events.clear();
    a.announceNext();
    EXPECT_EQ(events, (QStringList {QStringLiteral("stop S4"), QStringLiteral("speak エキマエ")}));
    // Going back to row 2 starts its recording again, so that ■ has something to stop.
    a.announceBack();
    events.clear();
    a.stopAnnouncement();
    EXPECT_EQ(events, QStringList {QStringLiteral("stop S4")});
    // events is not cleared before this call. A single "stop S4" in the list shows that the second
    // ■ finds no recording left to stop.
    a.stopAnnouncement();
    EXPECT_EQ(events, QStringList {QStringLiteral("stop S4")});
}

TEST_F(AnnouncerReadingTest, RecordedVoicesAreFoundIgnoringCaseAndOnlyForRealLines)
{
    writeFile(QStringLiteral("12TP/3.WAV"), "RIFF");
    // Creates a folder called 4.wav with a file in it, so the name matches but there is nothing to
    // play.
    writeFile(QStringLiteral("12TP/4.wav/x"), "a folder named like a voice");
    const QString file = folder + QStringLiteral("12tp.csv");
    // The path comes back in the spelling found on disk, which matters where file names are
    // case-sensitive. Line numbers start at 1, so 0 below finds nothing.
    EXPECT_EQ(recordedvoice::pathFor(file, 3), folder + QStringLiteral("12TP/3.WAV"));
    EXPECT_EQ(recordedvoice::pathFor(file, 4), QString());
    EXPECT_EQ(recordedvoice::pathFor(file, 0), QString());
    EXPECT_EQ(recordedvoice::pathFor(folder + QStringLiteral("13tp.csv"), 3), QString());
}

} // namespace
