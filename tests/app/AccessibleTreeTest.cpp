// What a screen reader is given of the program's windows: every control named in Japanese as a
// sighted operator reads it (never an identifier such as List2(0) or the object's name), with a
// description, and every shown value exposed and true.
#include "tests/support/AccessibleTree.h"
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "digits/DigitSettingsDialog.h"
#include "digits/FareDigit.h"
#include "digits/PreviewDigit.h"
#include "editor/RouteEditorWindow.h"
#include "importer/GtfsImportWindow.h"
#include "platform/Cp932.h"
#include "recording/RecordingDialog.h"
#include "settings/OptionStore.h"
#include "sound/VoiceDialog.h"
#include "tests/support/FakeWait.h"
#include "tests/support/ImportFeedFixture.h"
#include "tests/support/OptionsFixtures.h"
#include "tests/support/SoundFakes.h"
#include "widgets/AccessibleInterfaces.h"
#include "widgets/VersionBox.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Puts each problem on its own line of the failure message.
QString joined(const QStringList& l)
{
    return l.join(QLatin1Char('\n'));
}

// A whole program started afresh for every test, with the sound, speech and waiting replaced by
// fakes.
class ProgramTree : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The order of these members matters: the clock comes before the fakes built on it, and app
    // comes last, so it is destroyed first, while the fakes whose addresses it was given still
    // exist.
    ManualTime time;
    FakeAudioOutput audio {time};
    FakeSpeech speech;
    FakeWait wait {time};
    std::unique_ptr<FareboardApp> app;

    // Once for the suite, before SetUp makes the first program.
    static void SetUpTestSuite() { FareboardApp::registerFonts(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppConfig config;
        // The folder is new and empty, so no saved settings exist and each test starts from the
        // same state.
        config.settingsPath = dir.filePath(QStringLiteral("program.in4"));
        // A request to end the program does nothing here, so the test process goes on.
        config.endProgram = [] {};
        config.audioOutput = &audio;
        config.speechEngine = &speech;
        config.wait = &wait;
        app = std::make_unique<FareboardApp>(config);
        app->start();
    }
};

// Checks the checker itself: if it were too lax, identifiers would slip through the tree tests
// below; if too strict, real captions would be reported as faults.
TEST(AccessibleNames, IdentifiersAreToldFromWords)
{
    for (const char* id : {"List2(0)", "Command11", "Label10", "grpQ_Tape", "HScroll1(0)", "ChimeiCtl",
             "Q_Degit1", "txtSelectSound(3)", "Text2(0)", "picSeirikenPrev", "stopTable"})
        EXPECT_TRUE(accessibletree::looksLikeIdentifier(QLatin1String(id))) << id;
    // "Shift_JIS で" has an underscore, as grpQ_Tape above has, and still counts as words.
    for (const char* words : {"OK", "ON1", "OFF", "1", ">>", "CSV", "Enter", "Shift_JIS で", "停留所名"})
        EXPECT_FALSE(accessibletree::looksLikeIdentifier(QString::fromUtf8(words))) << words;
}

TEST_F(ProgramTree, TheConsoleAndTheBoardAreReadInWords)
{
    // The casts give the two window classes the one type an initializer list needs.
    for (QWidget* window :
        {static_cast<QWidget*>(&app->console()), static_cast<QWidget*>(&app->displayWindow())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The list frame behind the keypad and the closed drawer are checked as well.
        const QStringList problems = accessibletree::problemsIn(window, true);
        EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    }
}

// A fare window's name depends on the numbering of the label row, so the names are read again
// after each renumbering, on the same board.
TEST_F(ProgramTree, TheFareWindowsAreNamedByTheLabelShownAboveThem)
{
    DisplayBoardWindow& board = app->displayWindow();
    // Label row 「0,1,2…11」: window 1 is ticket 0's.
    const struct {
        // Scheme 0 numbers the labels from 1 and scheme 1 from 0: window 12 is ticket 12 under the
        // first and ticket 11 under the second.
        qint16 scheme;
        int window;
        const char* name;
    } cases[] = {{0, 1, "整理券番号 1 の運賃"}, {0, 12, "整理券番号 12 の運賃"},
        {1, 1, "整理券番号 0 の運賃"}, {1, 12, "整理券番号 11 の運賃"}};
    for (const auto& c : cases) {
        // Packs both inputs into one number for the failure message: scheme 1, window 12 gives
        // 112.
        SCOPED_TRACE(c.scheme * 100 + c.window);
        board.numberTicketLabels(c.scheme, 0);
        QAccessibleInterface* fare = QAccessible::queryAccessibleInterface(board.fareDigit(c.window));
        EXPECT_EQ(fare->text(QAccessible::Name), QString::fromUtf8(c.name));
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(board.ticketLabel(c.window));
        // Compared with the label's own text, so the value must follow what the renumbering has
        // just put there.
        EXPECT_EQ(label->text(QAccessible::Value), board.ticketLabel(c.window)->text());
    }
}

TEST_F(ProgramTree, TheRouteEditorIsReadInWords)
{
    RouteEditorWindow& editor = app->routeEditor();
    editor.show();
    const QStringList problems = accessibletree::problemsIn(&editor, true);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

// The windows alone, with the program's accessibility interfaces installed as the program
// installs them at start.
class WindowTrees : public ::testing::Test {
protected:
    // Runs before any test of the suite makes a window, so no widget has been asked for its
    // interface yet.
    static void SetUpTestSuite() { accessiblevalue::installInterfaces(); }
};

TEST_F(WindowTrees, TheImportWindowWithAFeedListedIsReadInWords)
{
    // The one temporary folder holds the feed and also stands as the fares and announcements
    // folder.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("feed")));
    ASSERT_TRUE(importfixture::writeFolder(dir.filePath(QStringLiteral("feed")), importfixture::feed()));
    OptionStore store;
    store.folders.fares = dir.path();
    store.folders.announcements = dir.path();
    FakeDialogs pickers;
    GtfsImportWindow window(store, pickers);
    window.show();
    window.loadFeed(dir.filePath(QStringLiteral("feed")));
    QElapsedTimer clock;
    clock.start();
    // The load needs events to be processed to finish; the limit of 60 seconds keeps one that
    // never ends from hanging the test.
    while (window.loading() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QApplication::processEvents();
    // Guards the next line, where topLevelItem(0) of an empty list would be null, and makes sure
    // the tree is checked with the patterns listed.
    ASSERT_GT(window.patternList()->topLevelItemCount(), 0);
    window.patternList()->setCurrentItem(window.patternList()->topLevelItem(0));
    const QStringList problems = accessibletree::problemsIn(&window, true);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

TEST_F(WindowTrees, TheRecordingDialogIsReadInWords)
{
    recording::RecordingSettings settings;
    settings.path = QStringLiteral("/tmp/運行.mp4");
    FakeDialogs dialogs;
    RecordingDialog dialog(QSize(640, 480), settings, dialogs);
    dialog.setRideOffered(true);
    dialog.show();
    const QStringList problems = accessibletree::problemsIn(&dialog, true);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
}

TEST_F(WindowTrees, TheDigitSettingsDialogIsReadInWords)
{
    DigitSettingsDialog dialog(nullptr, 4, 1, 0, 2);
    dialog.show();
    const QStringList problems = accessibletree::problemsIn(&dialog, true);
    EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    // The fare sample 5 with two leading zeros, as the preview shows it.
    dialog.setFillZeroChoice(3);
    // The name keeps the plain sample number, 5, while the value tells the digits as drawn, 005,
    // so a change of the zero filling is heard in the value alone.
    QAccessibleInterface* sample = QAccessible::queryAccessibleInterface(dialog.preview(2));
    EXPECT_EQ(sample->text(QAccessible::Name), QStringLiteral("5 のプレビュー"));
    EXPECT_EQ(sample->text(QAccessible::Value), QStringLiteral("005"));
}

TEST_F(WindowTrees, TheVoiceDialogIsReadInWords)
{
    FakeSpeech engine;
    // Shared with the lambda, whose own copy keeps the list alive whenever the timer fires.
    auto problems = std::make_shared<QStringList>();
    // Queued before the dialog is opened: showVoiceDialog holds this function until the dialog
    // closes, so the check has to run from the dialog's own event loop.
    QTimer::singleShot(0, [problems] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failure here returns from the lambda only, but it still fails the test, so the
        // untouched, empty list cannot pass for a checked dialog.
        ASSERT_NE(dialog, nullptr);
        *problems = accessibletree::problemsIn(dialog, true);
        // Closes the dialog, which lets the call below return.
        dialog->reject();
    });
    showVoiceDialog(nullptr, engine, QStringLiteral("音声の調節"));
    EXPECT_TRUE(problems->isEmpty()) << joined(*problems).toStdString();
}

TEST_F(WindowTrees, TheVersionBoxIsReadInWordsWithItsText)
{
    QWidget owner;
    auto problems = std::make_shared<QStringList>();
    // Stays empty if the label is not found, and the last check then fails.
    QString told;
    QTimer::singleShot(0, [problems, &told] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *problems = accessibletree::problemsIn(dialog, true);
        if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("versionText")))
            told = QAccessible::queryAccessibleInterface(text)->text(QAccessible::Value);
        dialog->accept();
    });
    // The text has the form the box expects: CP932 bytes with each line, the last one too, ended
    // by CR LF.
    showVersionBox(&owner, *cp932::encode(QStringLiteral("機種：x\r\nバージョン：1.0.0\r\n")));
    EXPECT_TRUE(problems->isEmpty()) << joined(*problems).toStdString();
    // The value is the text as shown: the inner CR LF has become a single line feed and the last
    // one is gone.
    EXPECT_EQ(told, QStringLiteral("機種：x\nバージョン：1.0.0"));
}

} // namespace
