// The GTFS-JP import window: a feed read off the user-interface thread and listed, the warnings
// of the pattern and options picked, a cancel, the write into the folders of the options and the
// route handed on for the editor.
#include "fare/FareFile.h"
#include "importer/GtfsImportWindow.h"
#include "settings/OptionStore.h"
#include "sound/AnnouncementFile.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ImportFeedFixture.h"
#include "tests/support/OptionsFixtures.h"
#include "tests/support/WidgetTidiness.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace importfixture;

// Writes a picture of widget as name.png into FAREBOARD_SCREENSHOTS when that is set.
void photograph(QWidget* widget, const QString& name)
{
    // The picture's name ends in the pixel ratio times 100, so a run at ratio 2 writes
    // name-200.png and does not replace the one from ratio 1.
    const QString out = qEnvironmentVariable("FAREBOARD_SCREENSHOTS");
    if (out.isEmpty()) return;
    QDir().mkpath(out);
    const QString file = QDir(out).filePath(
        QStringLiteral("%1-%2.png").arg(name).arg(int(widget->devicePixelRatioF() * 100)));
    EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
}

// Gives each test a feed folder on disk, empty folders for fares and announcements, and a shown
// window that works on the test's own options and fake dialogs. Routes the window hands on are
// collected in m_imported, so a test can count the writes that succeeded.
class ImportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("feed")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("fares")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("tape")));
        ASSERT_TRUE(writeFolder(path("feed"), feed()));
        m_store.folders.fares = path("fares");
        m_store.folders.announcements = path("tape");
        m_window = std::make_unique<GtfsImportWindow>(m_store, m_dialogs);
        QObject::connect(m_window.get(), &GtfsImportWindow::routeImported,
            [this](const ImportedRoute& r) { m_imported.push_back(r); });
        m_window->show();
    }
    QString path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    // Reads the feed at p and waits for the window to have it (at most 60 s).
    void read(const QString& p)
    {
        // The load goes on after this call returns, so nothing about the feed may be checked
        // before the wait has ended.
        m_window->loadFeed(p);
        waitWhileLoading();
    }
    void waitWhileLoading()
    {
        // Events are processed while waiting because the window gets its results on this thread; a
        // plain sleep would hold them back. Running out of time is no failure in itself, so the
        // expectations after the wait have to catch it.
        QElapsedTimer clock;
        clock.start();
        while (m_window->loading() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // One more pass handles events still queued when loading ended, before the test looks at
        // the widgets.
        QApplication::processEvents();
    }
    // Picks the pattern of the list's row whose route column is route.
    void pick(const QString& route)
    {
        // Takes the first row that matches. Making it the current item is what a user's click
        // would do, so the window reacts with its preview and warnings.
        QTreeWidget* list = m_window->patternList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(GtfsImportWindow::RouteColumn) == route) {
                list->setCurrentItem(list->topLevelItem(i));
                return;
            }
        }
        // This failure does not end the test, which goes on with whatever row was current before.
        ADD_FAILURE() << "no pattern of " << route.toStdString();
    }
    QString warnings() const { return m_window->warningsBox()->toPlainText(); }
    QByteArray bytesOf(const QString& p) const
    {
        // A missing file reads as empty bytes, so a test that compares contents should first know
        // that the file exists.
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Members are destroyed from the bottom up: the window goes before the dialogs and options it
    // was given, and the temporary folder goes last.
    QTemporaryDir m_dir;
    OptionStore m_store;
    FakeDialogs m_dialogs;
    std::unique_ptr<GtfsImportWindow> m_window;
    std::vector<ImportedRoute> m_imported;
};

TEST_F(ImportWindowTest, AZipChosenInThePickerIsReadAndItsPatternsListed)
{
    // The feed's files sit under inner/ in the archive, so the reader has to find them below the
    // top level.
    ASSERT_TRUE(writeZip(path("feed.zip"), feed(), QStringLiteral("inner/")));
    // Queued before the click, because the picker is answered while the click is being handled.
    m_dialogs.paths.push_back(path("feed.zip"));
    m_window->findChild<QPushButton*>(QStringLiteral("cmdChooseZip"))->click();
    waitWhileLoading();
    ASSERT_EQ(m_dialogs.calls.size(), 1U);
    EXPECT_TRUE(m_dialogs.calls[0].filter.contains(QStringLiteral("*.zip")));
    // With nothing chosen yet the picker opens in the fare-data folder; the next time at the feed.
    EXPECT_EQ(m_dialogs.calls[0].start, QFileInfo(m_store.folders.fares).absoluteFilePath());
    EXPECT_EQ(m_window->feedEdit()->text(), path("feed.zip"));
    QTreeWidget* list = m_window->patternList();
    ASSERT_EQ(list->topLevelItemCount(), 2) << m_window->statusLabel()->text().toStdString();
    // The loop starts and ends at the same stop, while the airport line runs between two different
    // ones.
    const QStringList expected[2] = {
        {QStringLiteral("市内循環"), QStringLiteral("市内循環"), QStringLiteral("0"), QStringLiteral("駅前"),
            QStringLiteral("駅前"), QStringLiteral("4"), QStringLiteral("1")},
        {QStringLiteral("7 空港線"), QStringLiteral("空港"), QStringLiteral("0"), QStringLiteral("駅前"),
            QStringLiteral("空港"), QStringLiteral("3"), QStringLiteral("2")},
    };
    for (int row = 0; row < 2; ++row) {
        QStringList shown;
        // Stops short of the id column, which is compared with the window's own patterns below.
        // That also shows that row i of the list belongs to patterns()[i].
        for (int c = 0; c < GtfsImportWindow::IdColumn; ++c)
            shown << list->topLevelItem(row)->text(c);
        EXPECT_EQ(shown, expected[row]);
        EXPECT_EQ(list->topLevelItem(row)->text(GtfsImportWindow::IdColumn),
            m_window->patterns()[std::size_t(row)].id);
    }
    EXPECT_TRUE(m_window->readButton()->isEnabled());
    EXPECT_FALSE(m_window->cancelButton()->isEnabled());
    // Nothing is picked yet: nothing can be written.
    EXPECT_FALSE(m_window->importButton()->isEnabled());
}

TEST_F(ImportWindowTest, TheWarningsFollowThePatternAndTheOptions)
{
    read(path("feed"));
    pick(QStringLiteral("市内循環"));
    // The loop passes zone Z1 twice and the feed gives 210 and 360 for it.
    EXPECT_TRUE(warnings().contains(QStringLiteral("フィードに 210、360 とあります")))
        << warnings().toStdString();
    EXPECT_TRUE(warnings().contains(QStringLiteral("安い方の 210 円を"))) << warnings().toStdString();
    // Fatal on purpose, since the lines below dereference the preview.
    ASSERT_TRUE(m_window->preview());
    EXPECT_EQ(m_window->preview()->rows.back().fare(1), 210);
    // Index 0 takes the lower of the two fares and index 1 the higher, so the same cell goes from
    // 210 to 360 without the feed being read again.
    m_window->ambiguousFareBox()->setCurrentIndex(1);
    EXPECT_TRUE(warnings().contains(QStringLiteral("高い方の 360 円を"))) << warnings().toStdString();
    EXPECT_EQ(m_window->preview()->rows.back().fare(1), 360);

    // The airport line has no fare from Z1 to Z3: the cell is dark, and with the strict option
    // nothing can be written.
    pick(QStringLiteral("7 空港線"));
    EXPECT_TRUE(warnings().contains(QStringLiteral("空港（整理券 1）"))) << warnings().toStdString();
    EXPECT_EQ(m_window->preview()->emptyCells, 1);
    // With a number given and the button enabled, the strict option is the only thing left that
    // can disable it below.
    m_window->routeNumberEdit()->setText(QStringLiteral("7"));
    EXPECT_TRUE(m_window->importButton()->isEnabled());
    m_window->strictBox()->setChecked(true);
    EXPECT_FALSE(m_window->importButton()->isEnabled());
    // Called directly, past the disabled button: the write itself must refuse too.
    EXPECT_FALSE(m_window->writeRoute());
    EXPECT_TRUE(QDir(path("fares")).isEmpty());

    // Where tickets are issued (each row holds the highest number issued so far).
    m_window->strictBox()->setChecked(false);
    // One number for each of the route's three stops. Issuing by zone from 1 gives 1, 2, 2: a new
    // ticket at the second stop and none at the last. Issuing once keeps the first number
    // throughout, as in 1, 1, 1. Starting with ticket 0 lowers each row by one.
    const struct {
        int tickets, firstTicket;
        std::vector<qint16> numbers;
    } cases[] = {{0, 0, {1, 2, 2}}, {1, 0, {1, 1, 1}}, {1, 1, {0, 0, 0}}, {0, 1, {0, 1, 1}}};
    for (const auto& c : cases) {
        m_window->ticketsBox()->setCurrentIndex(c.tickets);
        m_window->firstTicketBox()->setCurrentIndex(c.firstTicket);
        std::vector<qint16> numbers;
        for (const FareRow& r : m_window->preview()->rows)
            numbers.push_back(r.ticketNumber);
        EXPECT_EQ(numbers, c.numbers) << c.tickets << " " << c.firstTicket;
        EXPECT_EQ(m_window->importOptions().tickets,
            c.tickets == 1 ? gtfs::TicketIssue::Once : gtfs::TicketIssue::Zones);
        // Index and number run opposite ways: index 0 of the box means the first ticket is 1, and
        // index 1 means it is 0.
        EXPECT_EQ(m_window->importOptions().firstTicket, c.firstTicket == 1 ? 0 : 1);
    }
}

TEST_F(ImportWindowTest, TheRouteIsWrittenIntoTheOptionsFoldersAndHandedOn)
{
    read(path("feed"));
    pick(QStringLiteral("7 空港線"));
    m_window->routeNumberEdit()->setText(QStringLiteral("12"));
    // The target is already shown before anything is written, built from the fares folder and the
    // number typed.
    EXPECT_TRUE(m_window->targetLabel()->text().contains(path("fares") + QStringLiteral("/12.hy3")));
    m_window->importButton()->click();
    // The write and the signal both happen inside the click, so no waiting is needed here.
    ASSERT_EQ(m_imported.size(), 1U) << m_window->statusLabel()->text().toStdString();
    EXPECT_EQ(m_imported[0].number, QStringLiteral("12"));
    EXPECT_EQ(m_imported[0].farePath, path("fares") + QStringLiteral("/12.hy3"));
    EXPECT_EQ(m_imported[0].announcementPath, path("tape") + QStringLiteral("/12tp.csv"));
    // No file of route 12 existed yet, so there was nothing to ask.
    EXPECT_TRUE(m_dialogs.questions.isEmpty());
    const FareFileContents c = readFareRecords(m_imported[0].farePath);
    ASSERT_TRUE(c.result.loaded());
    // The file is read back and compared with the preview, so what the user saw is what was
    // stored.
    EXPECT_EQ(c.records, m_window->preview()->rows);
    EXPECT_EQ(readAnnouncementFile(m_imported[0].announcementPath).outcome, AnnouncementLoad::Outcome::Ok);

    // Again over the files that are there: asked first; a No writes nothing.
    const QByteArray before = bytesOf(m_imported[0].farePath);
    // These two changes make the second import differ from the first. Without them the file would
    // hold the same bytes after a Yes, and the last comparison could not tell a write from none.
    m_window->ambiguousFareBox()->setCurrentIndex(1);
    m_window->firstTicketBox()->setCurrentIndex(1);
    m_dialogs.answers.push_back(false);
    EXPECT_FALSE(m_window->writeRoute());
    ASSERT_EQ(m_dialogs.questions.size(), 1);
    EXPECT_TRUE(m_dialogs.questions[0].contains(QStringLiteral("系統 12 のファイルはもうあります")));
    EXPECT_EQ(bytesOf(m_imported[0].farePath), before);
    // A refused write must not hand on a route either, so the count stays at 1.
    EXPECT_EQ(m_imported.size(), 1U);
    m_dialogs.answers.push_back(true);
    EXPECT_TRUE(m_window->writeRoute());
    EXPECT_NE(bytesOf(m_imported[0].farePath), before);
    // A replaced file is handed on like a new one.
    EXPECT_EQ(m_imported.size(), 2U);
}

// The question before files that are there are replaced is the window's own, No by default,
// asked through the dialogs it was given: nothing on the screen for the test to answer.
TEST_F(ImportWindowTest, TheReplaceQuestionGoesThroughTheDialogs)
{
    read(path("feed"));
    pick(QStringLiteral("7 空港線"));
    m_window->routeNumberEdit()->setText(QStringLiteral("12"));
    // The first write creates the files, which is what makes the second one ask.
    ASSERT_TRUE(m_window->writeRoute()) << m_window->statusLabel()->text().toStdString();
    ASSERT_EQ(m_imported.size(), 1U);
    // Emptied so that the check below sees only the owner of the replace question.
    m_dialogs.owners.clear();
    EXPECT_FALSE(m_window->writeRoute()); // no answer queued: No
    ASSERT_EQ(m_dialogs.questions.size(), 1);
    // The fake joins title, text and default answer with bars, so the closing "no" is the default
    // button. Both paths go into one arg call, which keeps a percent sign in the first from being
    // taken for a placeholder.
    EXPECT_EQ(m_dialogs.questions[0],
        QStringLiteral("GTFS-JP 取り込み|系統 12 のファイルはもうあります。置き換えますか？\n%1\n%2|no")
            .arg(m_imported[0].farePath, m_imported[0].announcementPath));
    EXPECT_EQ(m_dialogs.owners, std::vector<QWidget*> {m_window.get()});
    EXPECT_EQ(m_window->statusLabel()->text(), QStringLiteral("書き込みませんでした"));
    EXPECT_EQ(m_imported.size(), 1U);
}

TEST_F(ImportWindowTest, TheEnglishBoxAddsTheFeedsEnglishNamesToTheLines)
{
    Files files = feed();
    // Only stops S3 and S4 get an English name; the route name has none.
    files[QStringLiteral("translations.txt")]
        = "table_name,field_name,language,translation,record_id,record_sub_id,field_value\n"
          "stops,stop_name,en,Shiyakusho-mae,S3,,\nstops,stop_name,en,Airport,S4,,\n";
    // Written over the fixture's folder before the feed is read, since the window takes the names
    // from the files at that time.
    ASSERT_TRUE(writeFolder(path("feed"), files));
    QCheckBox* english = m_window->englishBox();
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->text(), QStringLiteral("英語の放送を加える"));
    EXPECT_EQ(english->accessibleName(), QStringLiteral("英語の放送を加える"));
    EXPECT_FALSE(english->isChecked()) << "off unless asked for";
    read(path("feed"));
    pick(QStringLiteral("7 空港線"));
    m_window->routeNumberEdit()->setText(QStringLiteral("12"));
    // Clicked after the pattern was picked, so the option has to take effect without picking
    // again.
    english->click();
    m_window->importButton()->click();
    ASSERT_EQ(m_imported.size(), 1U) << m_window->statusLabel()->text().toStdString();
    const AnnouncementLoad load = readAnnouncementFile(m_imported[0].announcementPath);
    ASSERT_EQ(load.outcome, AnnouncementLoad::Outcome::Ok);
    // The first line announces the destination, and each later line the next stop, so three stops
    // give three lines. The English part of the first line names the destination alone.
    ASSERT_EQ(load.rows.size(), 3);
    EXPECT_EQ(load.rows[0].speechText,
        QStringLiteral("このバスは、7 空港線、空港行きです。This bus is bound for Airport."));
    EXPECT_EQ(load.rows[1].speechText, QStringLiteral("次は、市役所です。The next stop is Shiyakusho-mae."));
    EXPECT_EQ(load.rows[2].speechText, QStringLiteral("次は、空港です。The next stop is Airport."));
}

TEST_F(ImportWindowTest, WithoutTheDataFoldersNothingCanBeWritten)
{
    // Cleared after the window was built: it has to look at the options as they are now, not as
    // they were at the start.
    m_store.folders.announcements.clear();
    read(path("feed"));
    pick(QStringLiteral("7 空港線"));
    // Pattern and number are both in place, which leaves the missing folder as the only reason to
    // refuse.
    m_window->routeNumberEdit()->setText(QStringLiteral("7"));
    EXPECT_FALSE(m_window->importButton()->isEnabled());
    EXPECT_TRUE(m_window->targetLabel()->text().contains(
        QStringLiteral("放送用データのフォルダーが設定されていません")));
    EXPECT_FALSE(m_window->writeRoute());
    // The fares folder is set and exists, yet it must stay empty: one missing folder stops both
    // files.
    EXPECT_TRUE(QDir(path("fares")).isEmpty());
    EXPECT_TRUE(m_imported.empty());
}

TEST_F(ImportWindowTest, ABigFeedShowsProgressAndACancelLeavesTheWindowReady)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("big")));
    // Must be large enough that the read is still running when the cancel is clicked and when the
    // bar is sampled.
    ASSERT_TRUE(writeFolder(path("big"), bigFeed(16)));
    m_window->loadFeed(path("big"));
    // No events are processed in between, so the window has to switch to its loading state within
    // loadFeed itself.
    EXPECT_TRUE(m_window->loading());
    EXPECT_TRUE(m_window->cancelButton()->isEnabled());
    EXPECT_FALSE(m_window->readButton()->isEnabled());
    m_window->cancelButton()->click();
    // The wait lets the cancelled read come to its end before the window's final state is checked.
    waitWhileLoading();
    EXPECT_EQ(m_window->statusLabel()->text(), QStringLiteral("読み込みを中止しました"));
    EXPECT_EQ(m_window->patternList()->topLevelItemCount(), 0);
    EXPECT_TRUE(m_window->readButton()->isEnabled());
    EXPECT_FALSE(m_window->cancelButton()->isEnabled());

    // Read whole, with the bar showing how far it got while it ran.
    m_window->loadFeed(path("big"));
    // Stays at -1 until the bar has been seen on its scale of 1000.
    int shownValue = -1;
    QElapsedTimer clock;
    clock.start();
    while (m_window->loading() && clock.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Values count only on this scale; at other times the bar does not show a share of the
        // feed read.
        if (m_window->progressBar()->maximum() == 1000) {
            if (shownValue < 0) photograph(m_window.get(), QStringLiteral("gtfs-import-reading"));
            // Keeps the highest value seen, so a bar that falls back or is reset does not lose it.
            shownValue = std::max(shownValue, m_window->progressBar()->value());
        }
    }
    QApplication::processEvents();
    EXPECT_EQ(m_window->patternList()->topLevelItemCount(), 2)
        << m_window->statusLabel()->text().toStdString();
    EXPECT_GT(shownValue, 0) << "the bar never showed a part of a file read";
}

TEST_F(ImportWindowTest, ReturnInTheFeedBoxReadsTheFeedAndPressesNoButton)
{
    // Key events follow the focus, so the window is activated and the box focused before the key
    // is sent.
    m_window->activateWindow();
    m_window->feedEdit()->setFocus();
    m_window->feedEdit()->setText(path("feed"));
    QTest::keyClick(m_window->feedEdit(), Qt::Key_Return);
    waitWhileLoading();
    // An empty call list shows that Return did not also open the picker, and the visible window
    // that it did not close it.
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_window->patternList()->topLevelItemCount(), 2);
    // Return in the route number writes nothing either.
    pick(QStringLiteral("7 空港線"));
    m_window->routeNumberEdit()->setText(QStringLiteral("7"));
    // Pattern, number and folders are all set, so a write would have succeeded had Return pressed
    // the import button.
    QTest::keyClick(m_window->routeNumberEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_imported.empty());
    EXPECT_TRUE(QDir(path("fares")).isEmpty());
    EXPECT_TRUE(m_window->isVisible());
}

TEST_F(ImportWindowTest, AFeedThatCannotBeReadIsSaid)
{
    // No such file was created, so the read has to fail; the rest of the message after the colon
    // is left open.
    read(path("nothing.zip"));
    EXPECT_TRUE(m_window->statusLabel()->text().startsWith(QStringLiteral("フィードを読めません: ")))
        << m_window->statusLabel()->text().toStdString();
    EXPECT_EQ(m_window->patternList()->topLevelItemCount(), 0);
    EXPECT_FALSE(m_window->importButton()->isEnabled());
}

} // namespace

namespace {

TEST_F(ImportWindowTest, TheWindowIsTidyAndIsPhotographed)
{
    read(path("feed"));
    pick(QStringLiteral("市内循環"));
    m_window->routeNumberEdit()->setText(QStringLiteral("3"));
    // Lets the layout settle, since the widths measured below would otherwise be those from before
    // the rows arrived.
    QApplication::processEvents();
    expectTidy(m_window.get(), "import window");
    // Every column of the pattern list shows its whole text.
    QTreeWidget* list = m_window->patternList();
    // Runs over the id column as well, so it may not be cut short either.
    for (int c = 0; c < GtfsImportWindow::ColumnCount; ++c) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString text = list->topLevelItem(row)->text(c);
            EXPECT_GE(list->columnWidth(c), list->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
    }
    // A list shows its longest choice whole in its text field.
    for (QComboBox* box : m_window->findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        // initFrom copies only what all widgets share. Whether the box is editable has to be set
        // by hand, because the style may place the text field differently for it.
        option.initFrom(box);
        option.editable = box->isEditable();
        // The style is asked for the text field alone, since the box's full width also holds the
        // arrow and the frame.
        const QRect field
            = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i)
            EXPECT_GE(field.width(), box->fontMetrics().horizontalAdvance(box->itemText(i)))
                << box->objectName().toStdString() << " " << box->itemText(i).toStdString();
    }
    photograph(m_window.get(), QStringLiteral("gtfs-import"));
}

// At its default size the list shows every column without scrolling sideways, also when the
// names are long.
TEST_F(ImportWindowTest, ThePatternListsColumnsFitWithoutScrolling)
{
    Files longNames = feed();
    // A copy is changed and stored back under the same file name. The replacement works on bytes,
    // so the literal must be in the same encoding as the feed, and it lengthens the name wherever
    // it occurs.
    QByteArray stops = longNames[QStringLiteral("stops.txt")];
    stops.replace("駅前", "県立総合医療センター北口ロータリー前");
    longNames[QStringLiteral("stops.txt")] = stops;
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("long")));
    ASSERT_TRUE(writeFolder(path("long"), longNames));
    // One window reads both feeds in turn, so the columns must also be fitted again when longer
    // names replace short ones.
    for (const char* which : {"feed", "long"}) {
        SCOPED_TRACE(which);
        read(path(which));
        QTreeWidget* list = m_window->patternList();
        // Without rows the width checks below would pass for nothing, so an empty list ends the
        // test.
        ASSERT_GT(list->topLevelItemCount(), 0) << m_window->statusLabel()->text().toStdString();
        QApplication::processEvents();
        // The header's length is the sum of its column widths and must fit the visible part of the
        // list; the scroll bar is checked separately.
        EXPECT_LE(list->header()->length(), list->viewport()->width());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

} // namespace
