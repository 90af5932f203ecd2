// What a screen reader is given of the program's windows: every control named in Japanese as a
// sighted operator reads it (never an identifier such as List2(0) or the object's name), with a
// description, and every shown value exposed and true.
#include "AccessibleTree.h"
#include "ConsoleWindow.h"
#include "DisplayBoardWindow.h"
#include "FakeWait.h"
#include "FareDigit.h"
#include "FareboardApp.h"
#include "SoundFakes.h"

#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProgramTree : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ManualTime time;
    FakeAudioOutput audio {time};
    FakeSpeech speech;
    FakeWait wait {time};
    std::unique_ptr<FareboardApp> app;

    static void SetUpTestSuite() { FareboardApp::registerFonts(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppConfig config;
        config.settingsPath = dir.filePath(QStringLiteral("program.in4"));
        config.endProgram = [] {};
        config.audioOutput = &audio;
        config.speechEngine = &speech;
        config.wait = &wait;
        app = std::make_unique<FareboardApp>(config);
        app->start();
    }
    static QString joined(const QStringList& l) { return l.join(QLatin1Char('\n')); }
};

TEST(AccessibleNames, IdentifiersAreToldFromWords)
{
    for (const char* id : {"List2(0)", "Command11", "Label10", "grpQ_Tape", "HScroll1(0)", "ChimeiCtl",
             "Q_Degit1", "txtSelectSound(3)", "Text2(0)", "picSeirikenPrev", "stopTable"})
        EXPECT_TRUE(accessibletree::looksLikeIdentifier(QLatin1String(id))) << id;
    for (const char* words : {"OK", "ON1", "OFF", "1", ">>", "CSV", "Enter", "Shift_JIS で", "停留所名"})
        EXPECT_FALSE(accessibletree::looksLikeIdentifier(QString::fromUtf8(words))) << words;
}

TEST_F(ProgramTree, TheConsoleAndTheBoardAreReadInWords)
{
    for (QWidget* window :
        {static_cast<QWidget*>(&app->console()), static_cast<QWidget*>(&app->displayWindow())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The list frame behind the keypad and the closed drawer are checked as well.
        const QStringList problems = accessibletree::problemsIn(window, true);
        EXPECT_TRUE(problems.isEmpty()) << joined(problems).toStdString();
    }
}

TEST_F(ProgramTree, TheFareWindowsAreNamedByTheLabelShownAboveThem)
{
    DisplayBoardWindow& board = app->displayWindow();
    // Label row 「0,1,2…11」: window 1 is ticket 0's.
    const struct {
        qint16 scheme;
        int window;
        const char* name;
    } cases[] = {{0, 1, "整理券番号 1 の運賃"}, {0, 12, "整理券番号 12 の運賃"},
        {1, 1, "整理券番号 0 の運賃"}, {1, 12, "整理券番号 11 の運賃"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme * 100 + c.window);
        board.numberTicketLabels(c.scheme, 0);
        QAccessibleInterface* fare = QAccessible::queryAccessibleInterface(board.fareDigit(c.window));
        EXPECT_EQ(fare->text(QAccessible::Name), QString::fromUtf8(c.name));
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(board.ticketLabel(c.window));
        EXPECT_EQ(label->text(QAccessible::Value), board.ticketLabel(c.window)->text());
    }
}

} // namespace
