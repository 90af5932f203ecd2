// The route editor window in the whole program: a new route made from nothing through the
// window's own buttons and prompts, saved, checked byte for byte against files the test builds
// itself, and ridden on the board; a damaged file refused without touching the disk; the
// question before unsaved changes are lost.
#include "editor/RouteEditorWindow.h"
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "digits/FareDigit.h"
#include "editor/AnnouncementTableModel.h"
#include "editor/RouteDocument.h"
#include "editor/StopTableModel.h"
#include "fare/FareFile.h"
#include "fare/RouteState.h"
#include "options/DataFoldersPage.h"
#include "options/OptionsDialog.h"
#include "platform/Cp932.h"
#include "reading/ReadingStage.h"
#include "settings/OptionStore.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeWait.h"
#include "tests/support/Hy3Builder.h"
#include "tests/support/SoundFakes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace {

// Names picked for the sign check and the encoding: 市役所前 at index 1 takes four cells, the name at
// index 5 is long enough to scroll, and ＪＲ東口 has full-width letters. Tests use the indexes
// directly, so a change of order changes what they expect.
const QStringList kStops {QStringLiteral("駅前"), QStringLiteral("市役所前"), QStringLiteral("中央公園"),
    QStringLiteral("大学病院"), QStringLiteral("本町二丁目"), QStringLiteral("県立美術館・市立図書館前"),
    QStringLiteral("港"), QStringLiteral("ＪＲ東口"), QStringLiteral("車庫前"),
    QStringLiteral("終点・北ニュータウン")};

// Holds one program at a time on a temporary folder, with faked sound, speech, waiting and
// dialogs. The folder and the fakes outlast the program, so a test can throw the program away,
// make another with makeProgram() and find the same settings file and route files.
class RouteEditorProgram : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ManualTime time;
    FakeAudioOutput audio {time};
    FakeSpeech speech;
    FakeWait wait {time};
    // The boxes and questions on the screen: the editor's and the console's close question.
    FakeDialogs dialogs;
    std::unique_ptr<FareboardApp> app;

    static void SetUpTestSuite() { FareboardApp::registerFonts(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("hy3")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tape")));
        makeProgram();
        app->start();
        // Set on the running program, not in its settings file. A program made later in the same
        // test knows these folders only if they were written to that file first.
        app->store().folders.fares = dir.filePath(QStringLiteral("hy3"));
        app->store().folders.announcements = dir.filePath(QStringLiteral("tape"));
    }
    // How often a program has asked to end. The count runs on over programs made one after another
    // in a test.
    int ends = 0;
    // Builds the program without starting it; the caller chooses start() or startEditorOnly(). It
    // can be called again in a test, and the settings path stays the same, so the new program
    // reads what the one before it wrote.
    void makeProgram()
    {
        AppConfig config;
        config.settingsPath = dir.filePath(QStringLiteral("program.in4"));
        config.endProgram = [this] { ++ends; };
        config.audioOutput = &audio;
        config.speechEngine = &speech;
        config.wait = &wait;
        config.dialogs = &dialogs;
        // The old program goes before the new one is constructed, so the two never exist at once
        // on the same fakes and settings file.
        app.reset();
        app = std::make_unique<FareboardApp>(config);
    }
    void TearDown() override
    {
        // There is no app when SetUp stopped at one of its first checks, because googletest runs
        // TearDown even then.
        if (app) app->routeEditor().document().reset(0, {}); // nothing left to ask about
        app.reset();
    }

    RouteEditorWindow& editor() { return app->routeEditor(); }
    // Reports a missing widget as a failure but lets the test go on, and returns null, so a caller
    // must check the result before using it.
    template <class T = QPushButton> T* find(QWidget& in, const QString& name)
    {
        T* w = in.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // The assertion leaves only this helper, so a test carries on after a missing button, with the
    // failure recorded. QAbstractButton::click() does nothing on a disabled button; the checks
    // after the call have to show that the click had its effect.
    void click(const char* name)
    {
        QPushButton* b = find(editor(), QLatin1String(name));
        ASSERT_NE(b, nullptr);
        b->click();
    }
    void trigger(const char* name)
    {
        QAction* a = editor().findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    // Answers the coming number prompts in turn (their labels are in dialogs.promptLabels).
    void answerPrompts(const QList<int>& values)
    {
        for (const int value : values)
            dialogs.numbers.push_back(value);
    }
    // The text of the last message box, and of the last question without its title.
    QString lastMessage() const { return dialogs.texts.isEmpty() ? QString() : dialogs.texts.last(); }
    // Questions are recorded as title|text|kind, so the section with index 1 is the text: from
    // 路線エディタ|系統 5 …|save it takes the middle part.
    QString lastQuestion() const
    {
        return dialogs.questions.isEmpty() ? QString() : dialogs.questions.last().section(u'|', 1, 1);
    }
    // Writes straight to the model, as a cell editor would at its commit, and returns whether the
    // model took the value. The role matters for check boxes: the step column is set with
    // Qt::CheckStateRole, the others with the default edit role.
    bool edit(QTableView* view, int row, int column, const QVariant& value, int role = Qt::EditRole)
    {
        return view->model()->setData(view->model()->index(row, column), value, role);
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Takes a picture of both data folders as file name and bytes, so two calls can be compared to
    // show that nothing changed. Hidden files are listed too, so that one left behind by a save
    // would show up as a difference. The key is the bare name, without the folder.
    std::map<QString, QByteArray> disk() const
    {
        std::map<QString, QByteArray> files;
        for (const char* sub : {"hy3", "tape"}) {
            const QDir d(path(sub));
            for (const QString& name : d.entryList(QDir::Files | QDir::Hidden)) {
                QFile f(d.filePath(name));
                files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }
        }
        return files;
    }
    // Reads the fare from the digit shown on the board and not from the route's data, so a check
    // on it covers the whole way to the display. The tests use the ticket number as the slot.
    int fare(int slot) { return app->displayWindow().fareDigit(slot)->value().toInt(); }
};

} // namespace

TEST_F(RouteEditorProgram, ANewTenStopRouteIsMadeSavedAndRiddenOnTheBoard)
{
    // There is no file for route 21 in the test's folder, so it opens as a new route without
    // stops.
    app->openRouteEditor(21);
    ASSERT_TRUE(editor().isVisible());
    EXPECT_TRUE(editor().document().data().stops.empty());
    QTableView* stops = editor().stopTable();
    QTableView* lines = editor().announcementTable();

    for (int i = 0; i < kStops.size(); ++i) {
        click("appendStopButton");
        ASSERT_TRUE(edit(stops, i, StopTableModel::NameColumn, kStops[i]));
    }
    ASSERT_EQ(stops->model()->rowCount(), 10);
    // Appended stops number their tickets 1..10, and the fare columns follow up to 10.
    EXPECT_EQ(stops->model()->index(9, StopTableModel::TicketColumn).data().toInt(), 10);
    // Ten tickets need ten fare columns, one for each ticket number, after the fixed columns.
    EXPECT_EQ(stops->model()->columnCount(), StopTableModel::FirstFareColumn + 10);
    // The long name scrolls on the sign; the short ones stand.
    EXPECT_EQ(
        stops->model()->index(1, StopTableModel::CheckColumn).data().toString(), QStringLiteral("4マス"));
    EXPECT_TRUE(stops->model()
                    ->index(5, StopTableModel::CheckColumn)
                    .data()
                    .toString()
                    .contains(QStringLiteral("スクロール")));

    const QStringList& prompts = dialogs.promptLabels;
    // The answer is queued before the click because the prompt opens, and is answered, while the
    // click is still running.
    answerPrompts({200});
    click("flatFareButton");
    // Row 4 is the fifth stop, where tickets 1 to 5 have been given out. They get the flat 200,
    // while ticket 6 belongs to a later stop and stays at 0.
    EXPECT_EQ(stops->model()->index(4, StopTableModel::fareColumn(1)).data().toInt(), 200);
    EXPECT_EQ(stops->model()->index(4, StopTableModel::fareColumn(5)).data().toInt(), 200);
    EXPECT_EQ(stops->model()->index(4, StopTableModel::fareColumn(6)).data().toInt(), 0);
    // The zone fares replace the flat ones: 160 for the passenger who got on at this stop, and 20
    // more for each ticket number before it. The two answers are used in the order of the prompts.
    answerPrompts({160, 20});
    click("zoneFareButton");
    // The labels have been collected since the program began: one from the flat fare, then two
    // from the zone fares. An extra prompt or a changed order fails here.
    EXPECT_EQ(prompts,
        (QStringList {QStringLiteral("均一運賃（円）："), QStringLiteral("初乗り運賃（円）："),
            QStringLiteral("整理券の区間ごとの加算（円）：")}));

    // The announcements: a greeting at the first stop, then "next stop" lines that step the fares.
    for (int i = 0; i < kStops.size(); ++i) {
        click("appendLineButton");
        const QString text = i == 0 ? QStringLiteral("毎度ご乗車ありがとうございます。")
                                    : QStringLiteral("次は、%1です。").arg(kStops[i]);
        ASSERT_TRUE(edit(lines, i, AnnouncementTableModel::TextColumn, text));
        // The greeting is spoken at the first stop, so it must not step the fares. The nine lines
        // after it each step once, which takes the route from row 0 to row 9. The last line has
        // chime 2, the ones before it chime 1.
        if (i > 0) {
            ASSERT_TRUE(edit(lines, i, AnnouncementTableModel::StepColumn, Qt::Checked, Qt::CheckStateRole));
            ASSERT_TRUE(edit(lines, i, AnnouncementTableModel::ChimeColumn, i == 9 ? 2 : 1));
        }
    }
    EXPECT_TRUE(editor().isWindowModified());
    trigger("saveAction");
    EXPECT_FALSE(editor().isWindowModified());

    // The files, against bytes built here field by field.
    std::vector<Hy3Record> records;
    QString tape;
    for (int r = 1; r <= 10; ++r) {
        Hy3Record rec {*cp932::encode(kStops[r - 1]), qint16(r), {}};
        // At stop r a passenger with ticket k has ridden r - k zones. Stop 3 thus gets 200, 180
        // and 160 for tickets 1 to 3, and the record ends there, with no fares for later tickets.
        for (int k = 1; k <= r; ++k)
            rec.fares.push_back(qint16(160 + 20 * (r - k)));
        records.push_back(rec);
        // The fields after the text are the step and the chime, so the greeting ends in 0,0, the
        // middle lines in 1,1 and the last one in 1,2.
        tape += r == 1 ? QStringLiteral("毎度ご乗車ありがとうございます。,0,0\r\n")
                       : QStringLiteral("次は、%1です。,1,%2\r\n").arg(kStops[r - 1]).arg(r == 10 ? 2 : 1);
    }
    const std::map<QString, QByteArray> expected {
        {QStringLiteral("21.hy3"), hy3Bytes(records)}, {QStringLiteral("21tp.csv"), *cp932::encode(tape)}};
    // Comparing the whole map also shows that the save left no other file in either folder.
    EXPECT_EQ(disk(), expected);

    // Run it: the console's keypad shows the route, the reset sets it, the first stop shows.
    trigger("runAction");
    EXPECT_EQ(find<QLabel>(app->console(), QStringLiteral("Label2(0)"))->text(), QStringLiteral("21"));
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("21"));
    EXPECT_EQ(app->route().rowIndex, 0);
    // At the first stop only ticket 1 exists; slot 2 reads as 0.
    EXPECT_EQ(fare(1), 160);
    EXPECT_EQ(fare(2), 0);

    // Ride to the end with the announcement buttons alone.
    QPushButton* next = find(app->console(), QStringLiteral("cmdTapeNext"));
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isEnabled());
    next->click(); // the greeting: no step
    EXPECT_EQ(speech.log.last(), QStringLiteral("speak 毎度ご乗車ありがとうございます。"));
    EXPECT_EQ(app->route().rowIndex, 0);
    // Each press speaks the line for stop r and steps the fares to it. For r = 2 the row is 1,
    // ticket 1 pays 160 + 20 = 180, and the new ticket 2 pays 160.
    for (int r = 2; r <= 10; ++r) {
        next->click();
        EXPECT_EQ(speech.log.last(), QStringLiteral("speak 次は、%1です。").arg(kStops[r - 1]));
        EXPECT_EQ(app->route().rowIndex, r - 1);
        EXPECT_EQ(fare(1), 160 + 20 * (r - 1)) << "stop " << r;
        EXPECT_EQ(fare(r), 160) << "stop " << r;
    }
    EXPECT_EQ(fare(10), 160);
    // The first passenger's fare at the last stop: 160 + 20 * 9 = 340.
    EXPECT_EQ(fare(1), 340);
}

// The CSV pickers open in the fare-data folder, at the route's own CSV when it is there; not in
// the working folder.
TEST_F(RouteEditorProgram, TheCsvPickersOpenInTheFareDataFolder)
{
    app->openRouteEditor(21);
    const QString fares = QDir(dir.filePath(QStringLiteral("hy3"))).absolutePath();
    const QString csv = QDir(fares).filePath(QStringLiteral("21.csv"));
    // The order matters: the first pass needs the folder without 21.csv, and the second pass
    // creates it.
    for (const bool csvThere : {false, true}) {
        SCOPED_TRACE(csvThere);
        if (csvThere) {
            // An empty file will do, because its being there is what decides where the picker
            // opens. It is closed at the end of this block, before the actions run.
            QFile file(csv);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        for (const char* action : {"importCsvAction", "exportCsvAction"}) {
            SCOPED_TRACE(action);
            // Cleared for each action, so that exactly one picker is expected and entry 0 is the
            // one just opened.
            dialogs.calls.clear();
            trigger(action);
            ASSERT_EQ(dialogs.calls.size(), 1u);
            const bool exporting = QLatin1String(action) == QLatin1String("exportCsvAction");
            EXPECT_EQ(dialogs.calls[0].kind, exporting ? QStringLiteral("save") : QStringLiteral("file"));
            EXPECT_EQ(dialogs.calls[0].title,
                exporting ? QStringLiteral("運賃 CSV に書き出す") : QStringLiteral("運賃 CSV を読み込む"));
            const QString start = dialogs.calls[0].start;
            const QFileInfo startInfo(start);
            // Export names the route's file; import selects it when it is there, else opens in
            // the folder.
            const bool named = csvThere || exporting;
            // With a file named, its folder must be the fare folder; without one, the start path
            // is the fare folder itself. Only the import with no CSV present takes the second way.
            EXPECT_EQ(named ? startInfo.absolutePath() : startInfo.absoluteFilePath(), fares)
                << start.toStdString();
            if (named) {
                EXPECT_EQ(startInfo.absoluteFilePath(), csv);
            }
        }
    }
}

TEST_F(RouteEditorProgram, ADamagedFileIsNeverShownAsAnEmptyRouteOfItsNumber)
{
    // Two good records followed by four bytes that belong to none. The reader must refuse the
    // whole file and not keep the two records it could read.
    ASSERT_TRUE(writeBytes(path("hy3/8.hy3"), hy3Bytes(plainRecords(2)) + "junk"));
    const auto before = disk();
    app->openRouteEditor(8);
    const QString text = lastMessage();
    EXPECT_TRUE(text.contains(QStringLiteral("余分なデータ"))) << text.toStdString();
    EXPECT_TRUE(editor().isVisible());
    // The editor does open, but it must not carry the number 8 with no stops: saving such a route
    // would write over the damaged file, which may still be of use to its owner.
    EXPECT_NE(editor().document().routeNumber(), 8);
    EXPECT_TRUE(editor().document().data().stops.empty());
    EXPECT_EQ(disk(), before);
}

TEST_F(RouteEditorProgram, ADamagedFileIsRefusedWithAMessageAndNothingChangesOnDisk)
{
    // A good route is opened first, so there is something on the screen that the refused one could
    // disturb.
    ASSERT_TRUE(writeBytes(path("hy3/3.hy3"), hy3Bytes(plainRecords(4))));
    app->openRouteEditor(3);
    ASSERT_EQ(editor().document().data().stops.size(), 4u);

    QByteArray cut = hy3Bytes(plainRecords(6));
    // Cuts into the records at the end, so the file stops before its data is complete.
    cut.chop(100);
    ASSERT_TRUE(writeBytes(path("hy3/8.hy3"), cut));
    // The announcement file of route 8 is good, so the refusal must come from the fare file alone,
    // and this line must not appear beside the stops of route 3.
    ASSERT_TRUE(writeBytes(path("tape/8tp.csv"), "one,0,0\r\n"));
    // Taken after the test has written its own files, so the comparison at the end covers only
    // what the editor does.
    const auto before = disk();
    EXPECT_FALSE(editor().openRoute(8));
    const QString text = lastMessage();
    EXPECT_TRUE(text.contains(QStringLiteral("8.hy3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("途中で切れています"))) << text.toStdString();
    // The route shown before stays, and an attempt to save it writes only its own files.
    EXPECT_EQ(editor().document().routeNumber(), 3);
    EXPECT_EQ(editor().document().data().stops.size(), 4u);
    EXPECT_EQ(disk(), before);
}

TEST_F(RouteEditorProgram, UnsavedChangesAreAskedAboutBeforeTheyAreLost)
{
    app->openRouteEditor(5);
    // One inserted stop is enough to make the document differ from its saved state, which is what
    // brings up the question.
    editor().insertStop(0);
    dialogs.saveAnswers.push_back(IDialogs::SaveAnswer::Cancel);
    // Cancel must stop the close itself: close() returns false and the window stays.
    EXPECT_FALSE(editor().close());
    EXPECT_TRUE(editor().isVisible());
    EXPECT_TRUE(lastQuestion().contains(QStringLiteral("保存されていません")));

    dialogs.saveAnswers.push_back(IDialogs::SaveAnswer::Cancel);
    EXPECT_FALSE(editor().openRoute(6)); // opening another route asks too
    EXPECT_EQ(editor().document().routeNumber(), 5);

    dialogs.saveAnswers.push_back(IDialogs::SaveAnswer::Save);
    // The answer Save writes the route first and then lets the window close, so the file is there
    // afterwards.
    EXPECT_TRUE(editor().close());
    EXPECT_TRUE(QFile::exists(path("hy3/5.hy3")));

    // Undo and redo through the actions, and the question again after an undo past the save.
    app->openRouteEditor(5);
    EXPECT_FALSE(editor().isWindowModified());
    // One step on top of the state just loaded. Undoing it returns to the saved state, so the
    // window counts as unmodified again, and the fare goes back to 0. The redo brings the 300 and
    // the unsaved change back, which the close below then asks about.
    editor().applyFlatFare(300);
    QAction* undo = editor().findChild<QAction*>(QStringLiteral("undoAction"));
    QAction* redo = editor().findChild<QAction*>(QStringLiteral("redoAction"));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_FALSE(editor().isWindowModified());
    EXPECT_EQ(editor().document().data().stops[0].fare(1), 0);
    redo->trigger();
    EXPECT_EQ(editor().document().data().stops[0].fare(1), 300);
    dialogs.saveAnswers.push_back(IDialogs::SaveAnswer::Discard);
    EXPECT_TRUE(editor().close());
    // Discard closes the window without writing: the file still has the fare 0 from the earlier
    // save, not 300.
    EXPECT_EQ(readFareRecords(path("hy3/5.hy3")).records.at(0).fare(1), 0);
}

// The editor's warning and its question about unsaved changes are its own (title, icon, owner)
// and go through the dialogs it is given: nothing on the screen for the test to answer.
TEST_F(RouteEditorProgram, TheEditorsBoxesGoThroughTheDialogs)
{
    ASSERT_TRUE(writeBytes(path("hy3/8.hy3"), hy3Bytes(plainRecords(2)) + "junk"));
    app->openRouteEditor(5);
    // Opening route 5 is preparation; the records are cleared so that the checks see the refused
    // route 8 alone.
    dialogs.messages.clear();
    dialogs.owners.clear();
    EXPECT_FALSE(editor().openRoute(8));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("warning 路線エディタ|")))
        << dialogs.messages[0].toStdString();
    // Comparing the whole list shows that one box was opened, and that its owner is the editor and
    // no other window.
    EXPECT_EQ(dialogs.owners, std::vector<QWidget*> {&editor()});

    editor().insertStop(0);
    dialogs.owners.clear();
    EXPECT_FALSE(editor().close()); // no answer queued: Cancel
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(dialogs.questions,
        QStringList {
            QStringLiteral("路線エディタ|系統 5 の変更はまだ保存されていません。保存しますか？|save")});
    EXPECT_EQ(dialogs.owners, std::vector<QWidget*> {&editor()});
    // Cancel must not have saved the new route either.
    EXPECT_FALSE(QFile::exists(path("hy3/5.hy3")));
}

TEST_F(RouteEditorProgram, TheOptionsDataPageAndTheBoardMenuOpenTheEditor)
{
    QPushButton* fromOptions = app->options().dataFoldersPage()->routeEditorButton();
    ASSERT_NE(fromOptions, nullptr);
    EXPECT_EQ(fromOptions->accessibleName(), QStringLiteral("路線エディタ…"));
    // Clicked without showing the options dialog first; it is the way in that makes the editor
    // application-modal.
    fromOptions->click();
    EXPECT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().windowModality(), Qt::ApplicationModal); // usable over the modal dialog
    editor().close();

    QAction* fromBoard = app->displayWindow().findChild<QAction*>(QStringLiteral("routeEditorAction"));
    ASSERT_NE(fromBoard, nullptr);
    EXPECT_TRUE(app->displayWindow().actions().contains(fromBoard));
    // The board's own right-click menu (its sizes first) lists the entry.
    QStringList shown;
    // The timer is set before the event is sent because the menu holds up sendEvent() until it is
    // closed. The timer fires while the menu is open, notes its entries and closes it; without
    // this the test would hang there. An assertion in the lambda leaves the lambda, not the test.
    QTimer::singleShot(0, [&shown] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions())
            shown << a->objectName();
        popup->close();
    });
    DisplayBoardWindow& board = app->displayWindow();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 40), board.mapToGlobal(QPoint(40, 40)));
    QApplication::sendEvent(&board, &event);
    EXPECT_TRUE(shown.contains(QStringLiteral("routeEditorAction"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("gtfsImportAction"))) << shown.join(u',').toStdString();
    // indexOf() counts from zero, so at least five entries come before it; a missing entry gives
    // -1 and fails here too.
    EXPECT_GE(shown.indexOf(QStringLiteral("routeEditorAction")), 5); // after 等倍…全画面表示
    fromBoard->trigger();
    EXPECT_TRUE(editor().isVisible());
    // The same window that was application-modal a moment ago, so the modality has to be set at
    // each opening and must not stay from the last one.
    EXPECT_EQ(editor().windowModality(), Qt::NonModal);
}

TEST_F(RouteEditorProgram, LinesAreMadeFromTheStopsAsOneStep)
{
    app->openRouteEditor(2);
    for (int i = 0; i < 3; ++i) {
        click("appendStopButton");
        edit(editor().stopTable(), i, StopTableModel::NameColumn, kStops[i]);
    }
    click("linesFromStopsButton");
    QAbstractItemModel* lines = editor().announcementTable()->model();
    ASSERT_EQ(lines->rowCount(), 3);
    // The last stop gets a wording of its own, with 終点 before the name.
    EXPECT_EQ(lines->index(2, AnnouncementTableModel::TextColumn).data().toString(),
        QStringLiteral("次は、終点、中央公園です。"));
    // The table has a button in the listen column of this row, set as an index widget and not
    // drawn by the model.
    EXPECT_NE(
        editor().announcementTable()->indexWidget(lines->index(2, AnnouncementTableModel::ListenColumn)),
        nullptr);
    // One undo takes back the three lines together; a step for each line would leave two of them.
    editor().document().undo();
    EXPECT_EQ(lines->rowCount(), 0);
}

TEST_F(RouteEditorProgram, TheReadingColumnAndListenGiveWhatTheSpeechWillBeGiven)
{
    // The folder's reading dictionary is used, as the announcements use it.
    QFile dictionary(dir.filePath(QStringLiteral("tape/reading.txt")));
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    dictionary.write("中央公園,ちゅうおうこうえん\n");
    dictionary.close();
    app->openRouteEditor(2);
    for (int i = 0; i < 3; ++i) {
        click("appendStopButton");
        edit(editor().stopTable(), i, StopTableModel::NameColumn, kStops[i]);
    }
    // With kanji off the speech is expected to receive the kana reading; the last check of this
    // test depends on it.
    speech.kanji = false;
    click("linesFromStopsButton");
    QAbstractItemModel* lines = editor().announcementTable()->model();
    ASSERT_EQ(lines->rowCount(), 3);
    const QString text = lines->index(2, AnnouncementTableModel::TextColumn).data().toString();
    // A second reading stage on the same folder works out the expected reading independently of
    // the editor. The two checks below make sure that it is all kana and that the dictionary entry
    // was used, so that two equal but unread texts cannot pass.
    ReadingStage stage(dir.filePath(QStringLiteral("tape")));
    const QString kana = stage.read(text).kana;
    EXPECT_TRUE(ReadingStage::isAllKana(kana)) << kana.toStdString();
    // The dictionary gives the reading in hiragana, and it comes out in katakana.
    EXPECT_TRUE(kana.contains(QStringLiteral("チュウオウコウエン"))) << kana.toStdString();
    EXPECT_EQ(lines->index(2, AnnouncementTableModel::ReadingColumn).data().toString(), kana);
    auto* listen = qobject_cast<QAbstractButton*>(
        editor().announcementTable()->indexWidget(lines->index(2, AnnouncementTableModel::ListenColumn)));
    ASSERT_NE(listen, nullptr);
    // Cleared so that the log holds just what the button sends: one call, with the same text as
    // the reading column shows.
    speech.log.clear();
    listen->click();
    EXPECT_EQ(speech.log, QStringList {QStringLiteral("speak ") + kana});
}

TEST_F(RouteEditorProgram, TheEditorStartsAloneAndStartsTheBoardToRunARoute)
{
    // The folders come from the settings file, as they would at a start with --edit.
    app->store().folders.fares = path("hy3");
    app->store().folders.announcements = path("tape");
    dialogs.answers.push_back(true);
    app->console().close(); // the close question answered: the settings are written
    // Closing the console of a running program ends it, which is the first of the two ends counted
    // here.
    ASSERT_EQ(ends, 1);
    ASSERT_TRUE(writeBytes(path("hy3/4.hy3"), hy3Bytes(plainRecords(3))));

    makeProgram();
    app->startEditorOnly(4);
    EXPECT_TRUE(editor().isVisible());
    EXPECT_FALSE(app->console().isVisible());
    EXPECT_FALSE(app->displayWindow().isVisible());
    ASSERT_EQ(editor().document().routeNumber(), 4);
    EXPECT_EQ(editor().document().data().stops.size(), 3u);

    // Left unsaved on purpose: running the route must save it first, and the 230 on the board
    // shows that the new fares were used.
    editor().applyFlatFare(230);
    trigger("runAction"); // saves, starts the board and the console, sets the route
    EXPECT_FALSE(editor().isWindowModified());
    EXPECT_TRUE(app->console().isVisible());
    EXPECT_TRUE(app->displayWindow().isVisible());
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("4"));
    EXPECT_EQ(fare(1), 230);
    // Once the board runs, closing the editor no longer ends the program.
    EXPECT_TRUE(editor().close());
    EXPECT_EQ(ends, 1);

    // A fresh program on the same settings, this time closed without running a route. The editor
    // is then the only window, so closing it must end the program.
    makeProgram();
    app->startEditorOnly(4);
    EXPECT_TRUE(editor().close());
    EXPECT_EQ(ends, 2); // closed before the board ran: the program ends
}

namespace {

// Whether text fits in width pixels of a cell or header of view (with the style's margins).
bool fits(const QTableView* view, const QString& text, int width)
{
    return view->fontMetrics().horizontalAdvance(text)
        + 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4
        <= width;
}

} // namespace

// Fills the window with ten stops and ten lines, the long names among them, then measures the
// buttons and columns against the texts they have to show.
TEST_F(RouteEditorProgram, NothingIsCutOffAndTheWindowIsPhotographed)
{
    app->openRouteEditor(21);
    for (int i = 0; i < kStops.size(); ++i) {
        editor().insertStop(i);
        edit(editor().stopTable(), i, StopTableModel::NameColumn, kStops[i]);
        editor().insertLine(i);
        edit(editor().announcementTable(), i, AnnouncementTableModel::TextColumn,
            QStringLiteral("次は、%1です。").arg(kStops[i]));
        edit(editor().announcementTable(), i, AnnouncementTableModel::StepColumn,
            i > 0 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    editor().applyZoneFares(160, 20);
    // The first function gives a made-up reading from the first three characters, so 次は、駅前です。
    // becomes （次は、の読み）; the other two do nothing. The content of the table then does not depend on
    // a real reading or on speech.
    editor().setPorts({[](const QString& text) { return QStringLiteral("（%1の読み）").arg(text.left(3)); },
        [](const QString&) {}, [](int) {}});
    editor().show();
    // Lets the layout run after show(), so that the sizes below are the final ones.
    QApplication::processEvents();

    for (QPushButton* b : editor().findChildren<QPushButton*>()) {
        // A hidden button may never have been laid out, so its size says nothing.
        if (!b->isVisible()) continue;
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
    }
    for (QTableView* view : {editor().stopTable(), editor().announcementTable()}) {
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            // Qt gives a hidden column the width 0, in which no header would fit.
            if (view->isColumnHidden(c)) continue;
            const int width = view->columnWidth(c);
            EXPECT_TRUE(fits(view, model->headerData(c, Qt::Horizontal).toString(), width))
                << view->objectName().toStdString() << " header " << c;
            // The stop table's columns all show their text; the announcement text stretches.
            if (view != editor().stopTable()) continue;
            for (int r = 0; r < model->rowCount(); ++r)
                EXPECT_TRUE(fits(view, model->index(r, c).data().toString(), width))
                    << "stop " << r << " column " << c << ": "
                    << model->index(r, c).data().toString().toStdString();
        }
    }
    // Unset and empty are treated alike: the picture is written only when the variable names a
    // folder, which is created if need be. The checks above run in either case.
    const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS");
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        editor().grab().save(QDir(out).filePath(QStringLiteral("route-editor.png")));
        app->options().dataFoldersPage()->window()->show();
    }
}
