// The route editor worked from the keyboard inside the whole program: undo and redo by their
// keys, Tab and Ctrl+Tab leaving the tables so every button is reached, a click into the editor
// taking the keyboard from the console, and keys typed into the editor never working the
// console's keypad or stepping the board.
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "editor/AnnouncementTableModel.h"
#include "editor/RouteDocument.h"
#include "editor/RouteEditorWindow.h"
#include "editor/StopTableModel.h"
#include "settings/OptionStore.h"
#include "tests/support/FakeWait.h"
#include "tests/support/SoundFakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test gets a started program on a temporary folder, with route 21 open in the editor. The
// app is declared last, so it would be destroyed before the fakes whose addresses the config gives
// it.
class EditorKeyboard : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Comes before audio and wait, which are both constructed from it and so share one clock.
    ManualTime time;
    FakeAudioOutput audio {time};
    FakeSpeech speech;
    FakeWait wait {time};
    std::unique_ptr<FareboardApp> app;

    static void SetUpTestSuite() { FareboardApp::registerFonts(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("hy3")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tape")));
        AppConfig config;
        config.settingsPath = dir.filePath(QStringLiteral("program.in4"));
        config.endProgram = [] {};
        config.audioOutput = &audio;
        config.speechEngine = &speech;
        config.wait = &wait;
        // The config holds plain pointers to the fixture's fakes; the fixture keeps owning them,
        // so they must live as long as the app.
        app = std::make_unique<FareboardApp>(config);
        app->start();
        // Set after start() and before the route is opened, so that the editor looks for route 21
        // in the empty test folders and finds nothing there.
        app->store().folders.fares = dir.filePath(QStringLiteral("hy3"));
        app->store().folders.announcements = dir.filePath(QStringLiteral("tape"));
        app->openRouteEditor(21);
        // Three unnamed stops and one empty line give the tests rows to work on. These inserts are
        // also steps in the history, so a test that undoes more than its own change begins to take
        // the rows away.
        for (int i = 0; i < 3; ++i)
            editor().insertStop(i);
        editor().insertLine(0);
    }
    void TearDown() override
    {
        editor().document().reset(0, {}); // nothing left to ask about
        app.reset();
    }

    RouteEditorWindow& editor() { return app->routeEditor(); }
    // Activation is only a request to the window system. Waiting for it matters because keyboard
    // focus follows the active window, and the checks on QApplication::focusWidget() would
    // otherwise run too early.
    static bool activate(QWidget* window)
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    // Reads the document and not the table or its cell editor, so text that is typed but not yet
    // committed does not show here. A row outside the stops throws, as at() checks its range.
    QString stopName(int row) const
    {
        return app->routeEditor().document().data().stops.at(std::size_t(row)).stopName;
    }
};

TEST_F(EditorKeyboard, UndoAndRedoByTheirKeys)
{
    ASSERT_TRUE(activate(&editor()));
    QTableView* stops = editor().stopTable();
    stops->setFocus(Qt::TabFocusReason);
    // This is the newest step, after the inserts of SetUp, so one undo empties the name of stop 0
    // and leaves the stop itself in place.
    ASSERT_TRUE(stops->model()->setData(
        stops->model()->index(0, StopTableModel::NameColumn), QStringLiteral("駅前"), Qt::EditRole));
    // Ctrl+Y redoes on every system, beside the system's own redo key (Ctrl+Shift+Z here).
    const struct {
        const char* name;
        QKeyCombination redo;
    } cases[] = {
        {"Ctrl+Y", Qt::ControlModifier | Qt::Key_Y},
        {"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z},
    };
    // Each pass undoes the name and redoes it, which leaves the document as the next pass needs
    // it: named, with that one step on top.
    for (const auto& c : cases) {
        QTest::keyClick(stops, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(stopName(0), QString()) << c.name;
        QTest::keyClick(stops, c.redo.key(), c.redo.keyboardModifiers());
        EXPECT_EQ(stopName(0), QStringLiteral("駅前")) << c.name;
    }
}

TEST_F(EditorKeyboard, TabLeavesTheTablesAndReachesEveryButton)
{
    ASSERT_TRUE(activate(&editor()));
    QTableView* stops = editor().stopTable();
    stops->setCurrentIndex(stops->model()->index(0, 0));
    // One press of each focus key takes the focus out of the stop table.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } leave[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& c : leave) {
        stops->setFocus(Qt::TabFocusReason);
        // The focus is put back and checked before each key; otherwise a focus lost in an earlier
        // pass would let the next case succeed without its key doing anything.
        ASSERT_EQ(QApplication::focusWidget(), stops);
        QTest::keyClick(stops, c.key, c.modifiers);
        EXPECT_NE(QApplication::focusWidget(), stops) << c.name;
    }

    // Tab goes round the whole window: the toolbar's 保存, both 挿入 and the announcement table.
    QWidget* save = nullptr;
    for (auto* b : editor().findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("保存")) save = b;
    ASSERT_NE(save, nullptr);
    QSet<QWidget*> reached;
    stops->setFocus(Qt::TabFocusReason);
    // Each press goes to the widget that has the focus at that moment, as a user's would. The set
    // ignores repeated visits, so going round more than once does no harm; 80 presses must be
    // enough to meet each widget checked below, so a window with many more focus stops needs a
    // higher count.
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    for (QWidget* w : {save,
             static_cast<QWidget*>(editor().findChild<QAbstractButton*>(QStringLiteral("insertStopButton"))),
             static_cast<QWidget*>(editor().findChild<QAbstractButton*>(QStringLiteral("insertLineButton"))),
             static_cast<QWidget*>(editor().announcementTable()), static_cast<QWidget*>(stops)}) {
        // findChild gives null for a name that is not there, so a renamed button stops the test
        // here, before objectName() is called on it.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(reached.contains(w)) << w->objectName().toStdString();
    }
}

TEST_F(EditorKeyboard, AClickIntoTheEditorTakesTheKeyboardFromTheConsole)
{
    ConsoleWindow& console = app->console();
    // The console has to be the active window first, or the click would have nothing to take the
    // keyboard from.
    ASSERT_TRUE(activate(&console));
    QTableView* stops = editor().stopTable();
    const QRect cell = stops->visualRect(stops->model()->index(1, StopTableModel::NameColumn));
    // The click goes to the viewport because visualRect() gives the cell in viewport coordinates.
    // Activation may arrive later, hence the wait on the next line.
    QTest::mouseClick(stops->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &editor(); }));
    EXPECT_TRUE(stops->hasFocus());
}

TEST_F(EditorKeyboard, KeysTypedIntoTheEditorStayInTheEditor)
{
    ConsoleWindow& console = app->console();
    // The spies are connected before the first key, so nothing the console emits during the test
    // is missed.
    QSignalSpy keypad(&console, &ConsoleWindow::keypadKeyPressed);
    QSignalSpy reset(&console, &ConsoleWindow::routeSettingRequested);
    QSignalSpy step(&console, &ConsoleWindow::stepRequested);
    QSignalSpy announce(&console, &ConsoleWindow::announceNextRequested);
    ASSERT_TRUE(activate(&editor()));
    QTableView* stops = editor().stopTable();
    stops->setFocus(Qt::TabFocusReason);
    stops->setCurrentIndex(stops->model()->index(1, StopTableModel::NameColumn));

    // A digit typed on a cell starts editing it with that digit; Enter commits it.
    QTest::keyClick(stops, Qt::Key_5);
    auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cellEditor, nullptr);
    EXPECT_EQ(cellEditor->text(), QStringLiteral("5"));
    QTest::keyClicks(cellEditor, QStringLiteral("/*+"));
    QTest::keyClick(cellEditor, Qt::Key_Return); // the commit is queued
    EXPECT_TRUE(QTest::qWaitFor([this] { return stopName(1) == QStringLiteral("5/*+"); }))
        << stopName(1).toStdString();
    // The cell editor has committed by now, so these three keys go to the table itself, where no
    // text field would swallow them.
    QTest::keyClick(stops, Qt::Key_Enter);
    QTest::keyClick(stops, Qt::Key_PageDown);
    QTest::keyClick(stops, Qt::Key_Right);
    EXPECT_EQ(keypad.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(step.count(), 0);
    EXPECT_EQ(announce.count(), 0);

    // The same keys on the console and the board still work them.
    for (QWidget* w : {static_cast<QWidget*>(&console), static_cast<QWidget*>(&app->displayWindow())}) {
        ASSERT_TRUE(activate(w));
        const qsizetype before = keypad.count();
        // A window may be active with no focus widget inside it; the key then goes to the window
        // itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_5);
        EXPECT_EQ(keypad.count(), before + 1) << w->objectName().toStdString();
    }
}

TEST_F(EditorKeyboard, TheSignCheckFollowsEachKeystrokeAndLongTextsHaveTheirToolTip)
{
    ASSERT_TRUE(activate(&editor()));
    QTableView* stops = editor().stopTable();
    stops->setFocus(Qt::TabFocusReason);
    const QModelIndex name = stops->model()->index(0, StopTableModel::NameColumn);
    const QModelIndex check = stops->model()->index(0, StopTableModel::CheckColumn);
    // What the check says for a stop with no name, kept to recognise the return to that state
    // after the Backspace and after the Escape.
    const QString unnamed = check.data().toString();
    stops->setCurrentIndex(name);
    stops->edit(name);
    auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cellEditor, nullptr);
    // Nothing is committed while typing, yet the check says what the sign would show.
    const QString longName = QStringLiteral("県立美術館・市立図書館前");
    // QLineEdit does not emit textEdited for setText(), so the check has to follow changes made by
    // code as well as typed ones.
    cellEditor->setText(longName);
    EXPECT_TRUE(check.data().toString().contains(QStringLiteral("スクロール")))
        << check.data().toString().toStdString();
    cellEditor->setText(QStringLiteral("港"));
    EXPECT_EQ(check.data().toString(), QStringLiteral("1マス"));
    // Deletes the one character of 港, so the check must be back at its text for an empty name.
    QTest::keyClick(cellEditor, Qt::Key_Backspace);
    EXPECT_EQ(check.data().toString(), unnamed);
    QTest::keyClicks(cellEditor, QStringLiteral("AB"));
    EXPECT_NE(check.data().toString(), unnamed);
    // AB stands in the cell editor and already shows in the check, while the document still holds
    // the empty name.
    EXPECT_EQ(stopName(0), QString());
    // Given up, the check shows the stored name again.
    QTest::keyClick(cellEditor, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return check.data().toString() == unnamed; }))
        << check.data().toString().toStdString();
    // Goes through the model this time, without a cell editor, so the name is stored and its tool
    // tip must give it in full.
    ASSERT_TRUE(stops->model()->setData(name, longName, Qt::EditRole));
    EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), longName);

    QTableView* lines = editor().announcementTable();
    const QString text = QStringLiteral("次は、県立美術館・市立図書館前です。お降りの方はお知らせください。");
    ASSERT_TRUE(lines->model()->setData(
        lines->model()->index(0, AnnouncementTableModel::TextColumn), text, Qt::EditRole));
    EXPECT_EQ(
        lines->model()->index(0, AnnouncementTableModel::TextColumn).data(Qt::ToolTipRole).toString(), text);
}

} // namespace
