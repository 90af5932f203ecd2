// The voice-settings dialog on a fake engine: title and owner, OK stores, Cancel restores what
// the test button tried, whether the reading stage is used; and over the engine choice: the
// built-in voice beside the system's, named in words, kept in the voice settings file across a
// restart, with a short list of its voices and the whole list on request.
#include "sound/VoiceDialog.h"
#include "sound/VoiceList.h"
#include "speech/EspeakEngine.h"
#include "speech/VoiceSettingsFile.h"
#include "tests/support/RunEvents.h"
#include "tests/support/SoundFakes.h"
#include "tests/support/SpeechChoiceFakes.h"

#include <QApplication>
#include <QCheckBox>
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
#include <ostream>

namespace {

// Acts on the dialog once it is shown modally, then closes it with accept or reject.
void whenShown(const std::function<void(QDialog&)>& act, bool accept)
{
    // A zero timer fires once events run, which is inside the dialog's own modal loop. So
    // whenShown() has to come before showVoiceDialog(), which blocks until the dialog closes. The
    // action is captured by copy because this function has returned by then.
    QTimer::singleShot(0, [act, accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        // A fatal check inside act leaves act alone, so the dialog is still closed here and the
        // test does not hang.
        accept ? dialog->accept() : dialog->reject();
    });
}

// Chooses the engine by the name it is stored under (the item shows it in words).
void chooseEngine(QDialog& d, const QString& name)
{
    auto* engines = d.findChild<QComboBox*>(QStringLiteral("engine"));
    const int at = engines->findData(name);
    // findData() gives -1 for a name that is not listed, and setting that index would clear the
    // choice instead of failing.
    ASSERT_GE(at, 0) << name.toStdString();
    engines->setCurrentIndex(at);
}

} // namespace

// Lets gtest print a failed comparison as readable text. It looks PrintTo up in the argument's own
// namespace, which for QString is the global one, so this has to stand outside the unnamed
// namespace.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The words the user sees in the list; itemNames() gives the names behind them, under which the
// choice is stored.
QStringList itemTexts(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

QStringList itemNames(const QComboBox* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemData(i).toString();
    return names;
}

TEST(VoiceDialogTest, OkStoresTheChosenSettings)
{
    QWidget owner;
    FakeSpeech engine;
    whenShown(
        [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("音声の調節"));
            EXPECT_EQ(d.parentWidget(), &owner);
            d.findChild<QComboBox*>(QStringLiteral("voice"))->setCurrentText(QStringLiteral("ja-2"));
            // The sliders count in hundredths: 50 is stored as a rate of 0.5 and 30 as a volume of
            // 0.3. They are looked up by object name, which here is Japanese.
            d.findChild<QSlider*>(QStringLiteral("速さ"))->setValue(50);
            d.findChild<QSlider*>(QStringLiteral("音量"))->setValue(30);
        },
        true);
    EXPECT_TRUE(showVoiceDialog(&owner, engine, QStringLiteral("音声の調節")));
    EXPECT_EQ(engine.current.voice, QStringLiteral("ja-2"));
    EXPECT_DOUBLE_EQ(engine.current.rate, 0.5);
    EXPECT_DOUBLE_EQ(engine.current.volume, 0.3);
    EXPECT_EQ(engine.current.engine, QStringLiteral("fake"));
}

TEST(VoiceDialogTest, TestSpeaksWithTheTriedSettingsAndCancelPutsThemBack)
{
    FakeSpeech engine;
    // A copy, since the test button changes engine.current while the dialog is still open.
    const SpeechSettings before = engine.current;
    whenShown(
        [&](QDialog& d) {
            d.findChild<QSlider*>(QStringLiteral("高さ"))->setValue(-40);
            QPushButton* test = nullptr;
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("テスト")) test = b;
            ASSERT_NE(test, nullptr);
            test->click();
            // The tried pitch, -40 hundredths, is in the engine as soon as the button is clicked,
            // before OK or Cancel.
            EXPECT_DOUBLE_EQ(engine.current.pitch, -0.4);
            EXPECT_TRUE(engine.log.contains(QStringLiteral("speak つぎは、えきまえ です。")));
        },
        false);
    EXPECT_FALSE(showVoiceDialog(nullptr, engine, QStringLiteral("音声の調節")));
    // Compares the settings as a whole, so Cancel must take back the pitch of -0.4 and leave
    // nothing else changed.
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
        // Set before the dialog opens, because the label is read from the running engine.
        engine.kanji = c.readsKanji;
        whenShown(
            [&](QDialog& d) {
                auto* reading = d.findChild<QLabel*>(QStringLiteral("reading"));
                ASSERT_NE(reading, nullptr);
                EXPECT_EQ(reading->text(), c.shown);
                EXPECT_EQ(reading->accessibleName(), QStringLiteral("読み付け: ") + c.shown);
                // Another engine tells once it runs.
                chooseEngine(d, QStringLiteral("other"));
                EXPECT_EQ(reading->text(), QStringLiteral("OK で切り替えた後に分かります"));
                // Going back to the running engine brings its answer back; choosing another one in
                // the list has not switched anything yet.
                chooseEngine(d, QStringLiteral("fake"));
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
    // The path is derived from the settings file's own, so all three SpeechEngineChoice objects
    // below share one file in the temporary folder.
    const QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
    ManualTime clock;
    FakeAudioOutput audio(clock);
    FakeSystemEngines system;
    {
        SpeechEngineChoice choice(audio, voiceFile, system.engines());
        bool up = false;
        // Success is reported through the callback, which may come later from the event loop, so
        // the test runs events until up is set, for 5 seconds at most.
        choice.create([&](bool ok) { up = ok; });
        ASSERT_TRUE(runEventsUntil([&] { return up; }, 5000));
        whenShown(
            [&](QDialog& d) {
                auto* voices = d.findChild<QComboBox*>(QStringLiteral("voice"));
                // The item's data is the stored name, "ja"; its text is the wording for the user.
                EXPECT_EQ(voices->currentData().toString(), QStringLiteral("ja"));
                EXPECT_EQ(voices->currentText(), QStringLiteral("標準 (ja)"));
                EXPECT_GE(voices->findData(QStringLiteral("ja+f2")), 0)
                    << "espeak-ng's variants of the voice";
                auto* engines = d.findChild<QComboBox*>(QStringLiteral("engine"));
                EXPECT_EQ(itemNames(engines),
                    (QStringList {builtIn, QStringLiteral("flite"), QStringLiteral("speechd")}));
                EXPECT_EQ(itemTexts(engines),
                    (QStringList {QStringLiteral("内蔵の声 (eSpeak NG)"),
                        QStringLiteral("Flite の音声 (英語)"),
                        QStringLiteral("システムの音声 (speech-dispatcher)")}));
                EXPECT_EQ(engines->currentData().toString(), builtIn);
                auto* reading = d.findChild<QLabel*>(QStringLiteral("reading"));
                EXPECT_EQ(reading->text(), QStringLiteral("使います（漢字をかなに読んでから話します）"));
                // Shown whole, inside the dialog, clear of the engine list above it.
                QApplication::processEvents();
                EXPECT_TRUE(reading->isVisible());
                // The label's corner is mapped into the dialog's coordinates first, as its own
                // geometry is relative to its parent widget.
                EXPECT_TRUE(d.rect().contains(QRect(reading->mapTo(&d, QPoint(0, 0)), reading->size())));
                EXPECT_GE(reading->geometry().top(), engines->geometry().bottom());
                // The height the text needs when wrapped at this width; a lower label would cut
                // its last line off.
                EXPECT_GE(reading->height(), reading->heightForWidth(reading->width()));
                // Pictures are saved only when the variable names a folder, so a plain run writes
                // none.
                if (const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS"); !out.isEmpty())
                    d.grab().save(QDir(out).filePath(QStringLiteral("voice-dialog.png")));
                d.findChild<QSlider*>(QStringLiteral("速さ"))->setValue(40);
                d.findChild<QSlider*>(QStringLiteral("音量"))->setValue(65);
            },
            true);
        EXPECT_TRUE(showVoiceDialog(nullptr, choice, QStringLiteral("音声の調節")));
    }
    {
        // The first object is gone by now, so what this one knows comes from the file. Its
        // settings are there without create(): 40 and 65 on the sliders read back as 0.4 and 0.65.
        SpeechEngineChoice restarted(audio, voiceFile, system.engines());
        EXPECT_EQ(restarted.settings().engine, builtIn);
        EXPECT_DOUBLE_EQ(restarted.settings().rate, 0.4);
        EXPECT_DOUBLE_EQ(restarted.settings().volume, 0.65);
        // Set before speechd is chosen, so that the last dialog below can show that this engine
        // reads kanji itself.
        system.speechdReadsKanji = true;
        whenShown(
            [&](QDialog& d) {
                EXPECT_EQ(d.findChild<QSlider*>(QStringLiteral("速さ"))->value(), 40);
                chooseEngine(d, QStringLiteral("speechd"));
            },
            true);
        EXPECT_TRUE(showVoiceDialog(nullptr, restarted, QStringLiteral("音声の調節")));
        EXPECT_EQ(restarted.engineInUse(), QStringLiteral("speechd"));
    }
    // A third start from the same file: the switch made with OK has to be stored, not just in use.
    SpeechEngineChoice again(audio, voiceFile, system.engines());
    EXPECT_EQ(again.engineInUse(), QStringLiteral("speechd"));
    whenShown(
        [&](QDialog& d) {
            auto* engines = d.findChild<QComboBox*>(QStringLiteral("engine"));
            EXPECT_EQ(engines->currentData().toString(), QStringLiteral("speechd"));
            EXPECT_EQ(engines->currentText(), QStringLiteral("システムの音声 (speech-dispatcher)"));
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("reading"))->text(),
                QStringLiteral("使いません（漢字はエンジンが読みます）"));
        },
        false);
    showVoiceDialog(nullptr, again, QStringLiteral("音声の調節"));
}

TEST(VoiceDialogTest, NamesEnginesAndVoicesInWords)
{
    const struct {
        QString engine, shown;
    } engines[] = {
        {QString::fromUtf16(EspeakEngine::kName), QStringLiteral("内蔵の声 (eSpeak NG)")},
        {QStringLiteral("speechd"), QStringLiteral("システムの音声 (speech-dispatcher)")},
        {QStringLiteral("sapi"), QStringLiteral("Windows の音声 (SAPI)")},
        {QStringLiteral("someday"), QStringLiteral("システムの音声 (someday)")},
    };
    for (const auto& c : engines)
        EXPECT_EQ(voicelist::engineLabel(c.engine), c.shown) << c.engine.toStdString();
    const struct {
        QString voice, shown;
    } voices[] = {
        {QStringLiteral("ja"), QStringLiteral("標準 (ja)")},
        {QStringLiteral("ja+m1"), QStringLiteral("男性 1 (ja+m1)")},
        {QStringLiteral("ja+f3"), QStringLiteral("女性 3 (ja+f3)")},
        {QStringLiteral("ja+m7"), QStringLiteral("男性 7 (ja+m7)")},
        {QStringLiteral("ja+Demonic"), QStringLiteral("ja+Demonic")},
        {QStringLiteral("ja+mb"), QStringLiteral("ja+mb")},
        {QStringLiteral("en+f3"), QStringLiteral("en+f3")},
        {QStringLiteral("Japanese"), QStringLiteral("Japanese")},
    };
    for (const auto& c : voices)
        EXPECT_EQ(voicelist::voiceLabel(c.voice), c.shown) << c.voice.toStdString();
}

// The built-in voice's own list (espeak-ng-data's variants on this machine): a short Japanese
// list first, the whole behind 「すべての声を表示」; a stored voice outside the short list is
// listed and chosen, and the choice reaches the voice settings file by its own name.
TEST(VoiceDialogTest, ListsAShortListOfTheBuiltInVoicesAndTheWholeOnRequest)
{
    const QString builtIn = QString::fromUtf16(EspeakEngine::kName);
    const QStringList shortList {QStringLiteral("標準 (ja)"), QStringLiteral("男性 1 (ja+m1)"),
        QStringLiteral("男性 2 (ja+m2)"), QStringLiteral("男性 3 (ja+m3)"), QStringLiteral("女性 1 (ja+f1)"),
        QStringLiteral("女性 2 (ja+f2)"), QStringLiteral("女性 3 (ja+f3)")};
    // The three ways in and out of the short list: from one of its voices to another, staying on a
    // voice outside it, and from one of its voices to one outside.
    const struct {
        QString stored; // the voice in the file before the dialog opens
        QString shown; // what the voice list shows chosen
        QStringList extra; // listed after the short list
        QString chosenInWhole; // chosen with the whole list shown, then the short list again
    } cases[] = {
        {QStringLiteral("ja+f3"), QStringLiteral("女性 3 (ja+f3)"), {}, QStringLiteral("ja+m2")},
        {QStringLiteral("ja+Demonic"), QStringLiteral("ja+Demonic"), {QStringLiteral("ja+Demonic")},
            QStringLiteral("ja+Demonic")},
        {QStringLiteral("ja"), QStringLiteral("標準 (ja)"), {}, QStringLiteral("ja+whisper")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QTemporaryDir dir;
        const QString voiceFile = voicesettings::pathBeside(dir.filePath(QStringLiteral("fareboard.in4")));
        VoiceSettings file;
        file.engine = builtIn;
        file.byEngine[builtIn] = SpeechSettings {builtIn, c.stored, 0.0, 0.0, 0.8};
        // Written before the SpeechEngineChoice is built, so that it starts with the stored voice.
        // The settings are kept by engine name.
        ASSERT_TRUE(voicesettings::write(voiceFile, file));
        ManualTime clock;
        FakeAudioOutput audio(clock);
        FakeSystemEngines system;
        SpeechEngineChoice choice(audio, voiceFile, system.engines());
        bool up = false;
        choice.create([&](bool ok) { up = ok; });
        ASSERT_TRUE(runEventsUntil([&] { return up; }, 5000));
        const QStringList every = choice.voiceNames();
        // With hardly more voices than the seven of the short list, the checks that the two lists
        // differ would prove little; at least 18 are required.
        ASSERT_GT(every.size(), shortList.size() + 10) << "espeak-ng-data's variants";
        whenShown(
            [&](QDialog& d) {
                auto* voices = d.findChild<QComboBox*>(QStringLiteral("voice"));
                auto* all = d.findChild<QCheckBox*>(QStringLiteral("allVoices"));
                ASSERT_NE(all, nullptr);
                EXPECT_FALSE(all->isHidden());
                EXPECT_FALSE(all->isChecked());
                EXPECT_EQ(all->text(), QStringLiteral("すべての声を表示"));
                // Ticked off, the list holds the seven and, for the stored "ja+Demonic", that
                // voice as an eighth.
                EXPECT_EQ(itemTexts(voices), shortList + c.extra);
                EXPECT_EQ(voices->currentText(), c.shown);
                EXPECT_EQ(voices->currentData().toString(), c.stored);

                all->setChecked(true);
                EXPECT_EQ(itemTexts(voices).mid(0, shortList.size()), shortList) << "the short list first";
                // Names are compared, as some of the texts are worded. Both sides are sorted
                // because beyond the short list no order is required.
                QStringList whole = itemNames(voices);
                whole.sort();
                QStringList sortedEvery = every;
                sortedEvery.sort();
                EXPECT_EQ(whole, sortedEvery);
                EXPECT_GE(voices->findText(QStringLiteral("ja+Demonic")), 0);
                EXPECT_EQ(voices->currentData().toString(), c.stored) << "the choice stays";
                voices->setCurrentIndex(voices->findData(c.chosenInWhole));
                // Going back to the short list must not lose the choice: "ja+whisper" is not one
                // of the seven and has to be added to them.
                all->setChecked(false);
                EXPECT_EQ(voices->currentData().toString(), c.chosenInWhole)
                    << "a voice chosen in the whole list stays listed and chosen";
                EXPECT_TRUE(itemNames(voices).contains(c.chosenInWhole));
                // Shows that the list did shrink again, which the checks on the chosen voice alone
                // would not.
                EXPECT_LT(voices->count(), every.size());
                if (const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS"); !out.isEmpty())
                    d.grab().save(QDir(out).filePath(QStringLiteral("voice-dialog-short.png")));
            },
            true);
        EXPECT_TRUE(showVoiceDialog(nullptr, choice, QStringLiteral("音声の調節")));
        EXPECT_EQ(choice.settings().voice, c.chosenInWhole);
        // Reads the file itself and not the choice object, so a voice kept in memory but not
        // written would fail here.
        EXPECT_EQ(voicesettings::read(voiceFile).byEngine.at(builtIn).voice, c.chosenInWhole)
            << "stored by espeak-ng's own name";
    }
}

// An engine whose voices are not espeak-ng's variants lists them all, without the check box.
TEST(VoiceDialogTest, ListsEveryVoiceOfAnEngineWithoutAShortList)
{
    FakeSpeech engine;
    // Not left at whatever the fake starts with, so the check below shows that the dialog picks
    // the engine's current voice.
    engine.current.voice = QStringLiteral("ja-2");
    whenShown(
        [&](QDialog& d) {
            auto* voices = d.findChild<QComboBox*>(QStringLiteral("voice"));
            EXPECT_EQ(itemTexts(voices), engine.voiceNames());
            EXPECT_EQ(voices->currentData().toString(), QStringLiteral("ja-2"));
            // The check box is there for such an engine too, but hidden; findChild() would
            // otherwise give null here.
            EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("allVoices"))->isHidden());
        },
        false);
    showVoiceDialog(nullptr, engine, QStringLiteral("音声の調節"));
}

} // namespace
