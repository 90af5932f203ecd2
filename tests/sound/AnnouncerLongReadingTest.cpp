// A long announcement's reading is done on a worker: the console's thread goes on at once, the
// kana are spoken when they come back through the event loop, and a later announcement or ■
// wins over a reading still on its way.
#include "platform/Cp932.h"
#include "settings/OptionStore.h"
#include "sound/Announcer.h"
#include "tests/support/SoundFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

class AnnouncerLongReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        speech.events = &events;
        speech.kanji = false;
    }
    void start(Announcer& a, const QStringList& texts)
    {
        QString csv;
        for (const QString& t : texts)
            csv += u'"' + t + QStringLiteral("\",0,0\r\n");
        QFile f(dir.path() + QStringLiteral("/12tp.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cp932::encode(csv).value());
        f.close();
        a.startSpeech();
        a.loadAnnouncements(dir.path() + u'/', QStringLiteral("12"));
    }
    // Every reading handed to a worker finished and its answer delivered.
    static void settle()
    {
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    OptionStore options;
    FakeSoundPlayer sound;
    FakeSpeech speech;
    FakeFrame frame;
    QStringList events;
};

const QString kSentence = QStringLiteral("次は、市役所前です。");
const QString kSentenceKana = QStringLiteral("ツギワ、シヤクショマエデス。");

TEST_F(AnnouncerLongReadingTest, ALongTextIsReadOnAWorkerAndSpokenWhenItsReadingComesBack)
{
    const qsizetype times = Announcer::kLongestReadAtOnce / kSentence.size() + 1;
    Announcer a(options, sound, speech, frame);
    start(a, {kSentence.repeated(times), kSentence});
    settle(); // MeCab loaded by the warm-up
    a.announceNext();
    // 送り has returned before the reading: nothing is spoken yet, and the step is taken.
    EXPECT_EQ(a.position(), 1);
    EXPECT_TRUE(events.isEmpty()) << events.join(u'\n').toStdString();
    settle();
    EXPECT_EQ(events, QStringList {QStringLiteral("speak ") + kSentenceKana.repeated(times)});

    // A short text is still spoken at once.
    events.clear();
    a.announceNext();
    EXPECT_EQ(events, QStringList {QStringLiteral("speak ") + kSentenceKana});
}

TEST_F(AnnouncerLongReadingTest, ALaterAnnouncementOrStopWinsOverAReadingOnItsWay)
{
    const QString longText = kSentence.repeated(Announcer::kLongestReadAtOnce / kSentence.size() + 1);
    Announcer a(options, sound, speech, frame);
    start(a, {longText, kSentence, longText});
    settle();
    a.announceNext();
    a.announceNext(); // before the first one's reading is back
    settle();
    EXPECT_EQ(events, QStringList {QStringLiteral("speak ") + kSentenceKana});

    events.clear();
    a.announceNext();
    a.stopAnnouncement();
    settle();
    EXPECT_TRUE(events.isEmpty()) << events.join(u'\n').toStdString();
    EXPECT_EQ(a.position(), 3);
}

TEST_F(AnnouncerLongReadingTest, AReadingThatComesBackAfterTheAnnouncerIsGoneIsDropped)
{
    const QString longText = kSentence.repeated(Announcer::kLongestReadAtOnce / kSentence.size() + 1);
    {
        Announcer a(options, sound, speech, frame);
        start(a, {longText});
        a.announceNext();
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.isEmpty()) << events.join(u'\n').toStdString();
}

} // namespace
