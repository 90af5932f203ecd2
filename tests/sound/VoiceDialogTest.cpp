// The voice-settings dialog on a fake engine: title and owner, OK stores, Cancel restores what
// the test button tried, whether the reading stage is used; and over the engine choice: the
// built-in voice beside the system's, kept in the voice settings file across a restart.
#include "VoiceDialog.h"
#include "EspeakEngine.h"
#include "RunEvents.h"
#include "SoundFakes.h"
#include "SpeechChoiceFakes.h"
#include "VoiceSettingsFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Acts on the dialog once it is shown modally, then closes it with accept or reject.
void whenShown(const std::function<void(QDialog&)>& act, bool accept)
{
    // showVoiceDialog() blocks in the dialog's own event loop, so the action has to be queued
    // beforehand and runs once that loop turns. The lambda keeps a copy of act, but what act
    // captured by reference must live until the dialog closes.
    QTimer::singleShot(0, [act, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // A fatal check inside act returns from act alone, so the dialog is still closed below and
        // the test cannot hang in it.
        act(*dialog);
        accept ? dialog->accept() : dialog->reject();
    });
}

TEST(VoiceDialogTest, OkStoresTheChosenSettings)
{
    QWidget owner;
    FakeSpeech engine;
    whenShown(
        [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("音声の調節"));
            EXPECT_EQ(d.parentWidget(), &owner);
            // Widgets are found by object name, which for the sliders is the Japanese label.
            // "ja-2" must be a voice that the fake offers, since choosing a text that is not in
            // the list changes nothing.
            d.findChild<QComboBox*>(QStringLiteral("voice"))->setCurrentText(QStringLiteral("ja-2"));
            // Sliders count in hundredths of the stored value: 50 becomes a rate of 0.5, and 30 a
            // volume of 0.3.
            d.findChild<QSlider*>(QStringLiteral("速さ"))->setValue(50);
            d.findChild<QSlider*>(QStringLiteral("音量"))->setValue(30);
        },
        true);
    EXPECT_TRUE(showVoiceDialog(&owner, engine, QStringLiteral("音声の調節")));
    EXPECT_EQ(engine.current.voice, QStringLiteral("ja-2"));
    EXPECT_DOUBLE_EQ(engine.current.rate, 0.5);
    EXPECT_DOUBLE_EQ(engine.current.volume, 0.3);
    // The engine's name is stored along with the rest although nobody touched that list.
    EXPECT_EQ(engine.current.engine, QStringLiteral("fake"));
}

TEST(VoiceDialogTest, TestSpeaksWithTheTriedSettingsAndCancelPutsThemBack)
{
    FakeSpeech engine;
    // A copy of the whole settings, so the comparison after Cancel also covers values the dialog
    // was not asked to change.
    const SpeechSettings before = engine.current;
    whenShown(
        [&](QDialog& d) {
            // Pitch can go below zero: -40 on the slider is -0.4 in the engine.
            d.findChild<QSlider*>(QStringLiteral("高さ"))->setValue(-40);
            QPushButton* test = nullptr;
            // The button is looked up by its caption.
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("テスト")) test = b;
            ASSERT_NE(test, nullptr);
            test->click();
            // The tried pitch is already in the engine while the dialog is open, because the test
            // sentence is spoken with it. That is why Cancel has something to put back.
            EXPECT_DOUBLE_EQ(engine.current.pitch, -0.4);
            EXPECT_TRUE(engine.log.contains(QStringLiteral("speak つぎは、えきまえ です。")));
        },
        false);
    EXPECT_FALSE(showVoiceDialog(nullptr, engine, QStringLiteral("音声の調節")));
    EXPECT_EQ(engine.current, before);
}

TEST(VoiceDialogTest, ShowsWhetherTheReadingStageIsUsedForTheEngine)
{
    const struct {
        bool readsKanji;
        QString shown;
    } cases[] = {
        {false, QStringLiteral("使います（漢字をかなに読んでから話します）")},
        {true, QStringLiteral("使いません（漢字はエンジンが読みます）")},
    };
    for (const auto& c : cases) {
        FakeSpeech engine;
        // Set before the dialog opens, so the text is right from the start: an engine that reads
        // kanji itself needs no reading stage.
        engine.kanji = c.readsKanji;
        whenShown(
            [&](QDialog& d) {
                auto* reading = d.findChild<QLabel*>(QStringLiteral("reading"));
                ASSERT_NE(reading, nullptr);
                EXPECT_EQ(reading->text(), c.shown);
                EXPECT_EQ(reading->accessibleName(), QStringLiteral("読み付け: ") + c.shown);
                // Another engine tells once it runs.
                d.findChild<QComboBox*>(QStringLiteral("engine"))->setCurrentText(QStringLiteral("other"));
                EXPECT_EQ(reading->text(), QStringLiteral("OK で切り替えた後に分かります"));
                // Going back to the running engine brings its known answer back, so the text
                // follows the selection both ways.
                d.findChild<QComboBox*>(QStringLiteral("engine"))->setCurrentText(QStringLiteral("fake"));
                EXPECT_EQ(reading->text(), c.shown);
            },
            false);
        showVoiceDialog(nullptr, engine, QStringLiteral("音声の調節"));
    }
}

TEST(VoiceDialogTest, ListsTheBuiltInVoiceAndTheSystemsAndWhatItKeepsSurvivesARestart)
{
    const QString builtIn = QString::fromUtf16(EspeakEngine::kName);
    QTemporaryDir dir;
    // The three SpeechEngineChoice objects below share this file, and a new object on the same
    // path stands for a restart of the program.
    const QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
    ManualTime clock;
    FakeAudioOutput audio(clock);
    FakeSystemEngines system;
    {
        SpeechEngineChoice choice(audio, voiceFile, system.engines());
        bool up = false;
        // The engine reports through a callback, so events are run until it arrives, for at most
        // 5000 ms. The checks on its voices need it up, hence the fatal check.
        choice.create([&](bool ok) { up = ok; });
        ASSERT_TRUE(runEventsUntil([&] { return up; }, 5000));
        whenShown(
            [&](QDialog& d) {
                auto* voices = d.findChild<QComboBox*>(QStringLiteral("voice"));
                EXPECT_EQ(voices->currentText(), QStringLiteral("ja"));
                EXPECT_GE(voices->findText(QStringLiteral("ja+f2")), 0)
                    << "espeak-ng's variants of the voice";
                auto* engines = d.findChild<QComboBox*>(QStringLiteral("engine"));
                QStringList listed;
                // Collects the entries in their order, which the comparison then fixes: the
                // built-in voice first, then the system's.
                for (int i = 0; i < engines->count(); ++i)
                    listed << engines->itemText(i);
                EXPECT_EQ(
                    listed, (QStringList {builtIn, QStringLiteral("flite"), QStringLiteral("speechd")}));
                EXPECT_EQ(engines->currentText(), builtIn);
                auto* reading = d.findChild<QLabel*>(QStringLiteral("reading"));
                EXPECT_EQ(reading->text(), QStringLiteral("使います（漢字をかなに読んでから話します）"));
                // Shown whole, inside the dialog, clear of the engine list above it.
                QApplication::processEvents();
                EXPECT_TRUE(reading->isVisible());
                // The label's corner is translated into the dialog's coordinates first, since its
                // own geometry is relative to its parent.
                EXPECT_TRUE(d.rect().contains(QRect(reading->mapTo(&d, QPoint(0, 0)), reading->size())));
                EXPECT_GE(reading->geometry().top(), engines->geometry().bottom());
                // heightForWidth() gives the height the wrapped text needs at the present width; a
                // smaller label would cut off its last line.
                EXPECT_GE(reading->height(), reading->heightForWidth(reading->width()));
                // The picture is saved just when the environment variable names a folder, and no
                // check depends on it.
                if (const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS"); !out.isEmpty())
                    d.grab().save(QDir(out).filePath(QStringLiteral("voice-dialog.png")));
                d.findChild<QSlider*>(QStringLiteral("速さ"))->setValue(40);
                d.findChild<QSlider*>(QStringLiteral("音量"))->setValue(65);
            },
            true);
        EXPECT_TRUE(showVoiceDialog(nullptr, choice, QStringLiteral("音声の調節")));
    }
    {
        SpeechEngineChoice restarted(audio, voiceFile, system.engines());
        // Read before create() is called, so the values come from the file: 40 and 65 on the
        // sliders return as 0.4 and 0.65.
        EXPECT_EQ(restarted.settings().engine, builtIn);
        EXPECT_DOUBLE_EQ(restarted.settings().rate, 0.4);
        EXPECT_DOUBLE_EQ(restarted.settings().volume, 0.65);
        // Has to be set before speechd is chosen, because the last dialog shows the answer.
        system.speechdReadsKanji = true;
        whenShown(
            [&](QDialog& d) {
                EXPECT_EQ(d.findChild<QSlider*>(QStringLiteral("速さ"))->value(), 40);
                d.findChild<QComboBox*>(QStringLiteral("engine"))->setCurrentText(QStringLiteral("speechd"));
            },
            true);
        EXPECT_TRUE(showVoiceDialog(nullptr, restarted, QStringLiteral("音声の調節")));
        // OK with another engine selected has switched to it by the time the dialog returns.
        EXPECT_EQ(restarted.engineInUse(), QStringLiteral("speechd"));
    }
    SpeechEngineChoice again(audio, voiceFile, system.engines());
    // The choice of engine survives as well: the third object is on speechd with no dialog shown
    // yet.
    EXPECT_EQ(again.engineInUse(), QStringLiteral("speechd"));
    whenShown(
        [&](QDialog& d) {
            EXPECT_EQ(
                d.findChild<QComboBox*>(QStringLiteral("engine"))->currentText(), QStringLiteral("speechd"));
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("reading"))->text(),
                QStringLiteral("使いません（漢字はエンジンが読みます）"));
        },
        false);
    showVoiceDialog(nullptr, again, QStringLiteral("音声の調節"));
}

} // namespace
