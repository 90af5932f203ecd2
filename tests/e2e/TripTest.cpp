// A whole trip through the real program on a virtual display: start-up, route entry on the
// keypad and on the lists, the lamp test, stepping, late night, display clear, a missing route
// and the close. Controls are found by their accessible names and clicked like an operator
// would; what the board shows is checked in pixels of the windows.
#include "app/FareboardApp.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "digits/FareDigit.h"
#include "digits/SegmentDigit.h"
#include "fare/FareFile.h"
#include "fare/RouteState.h"
#include "options/OptionsDialog.h"
#include "platform/ProgramInfo.h"
#include "platform/Translations.h"
#include "settings/OptionStore.h"
#include "stopname/StopNameSign.h"
#include "ticket/TicketPluginSelection.h"
#include "widgets/DisabledLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Clicks through one running program and checks its route state and the pixels of its widgets. The
// fixture creates the program once and keeps it in static members, so the tests are steps of one
// trip: a test starts from the row, windows and settings file that the test before it left. The
// order of declaration therefore matters; the display-clear test, for instance, steps to row 2
// because late night ended on row 1. Modal dialogs are answered by timers set before the click
// that opens them. The last test replaces the program object and reads back what the close before
// it saved.
constexpr int kStops = 5;

QColor fromBgr(qint32 bgr)
{
    // The lowest byte is red and the third is blue: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// fares of the fixture route at row r (1..5) in slot k: a number that tells row and slot apart.
qint16 fixtureFare(int r, int k)
{
    // Row 3 slot 5 is 350. Within one slot two rows differ by at least 100, so a step that leaves
    // a window unchanged shows up. The largest value is 620, and 1240 when doubled at night.
    return static_cast<qint16>(100 * r + 10 * k);
}

// All 12 slots of a row get a fare, also those above the row number, so expectRow can check from
// the section up to slot 12 on any row.
std::vector<FareRow> fixtureRows()
{
    const QString names[kStops] = {QStringLiteral("駅前"), QStringLiteral("市役所前"),
        QStringLiteral("中央公園"), QStringLiteral("大学病院"), QStringLiteral("車庫前")};
    std::vector<FareRow> rows(kStops);
    // r counts from 1 like the rows on the board; the vectors count from 0, hence the r - 1.
    for (int r = 1; r <= kStops; ++r) {
        FareRow& row = rows[r - 1];
        row.stopName = names[r - 1];
        row.ticketNumber = static_cast<qint16>(r);
        for (int k = 1; k <= 12; ++k)
            row.fares[k - 1] = fixtureFare(r, k);
    }
    return rows;
}

// Counts exact matches only, so pixels blended at an edge between two colours are left out.
int countColour(const QImage& image, const QColor& colour)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // The top byte of an RGB32 pixel carries no colour. It is set to 0xFF on both sides of the
    // comparison so that it cannot decide a match.
    const QRgb want = colour.rgb() | 0xFF000000;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += (line[x] | 0xFF000000) == want;
    }
    return n;
}

// Pixels of one fare window in the lit and in the unlit segment colour; background pixels count in
// neither.
struct DigitPixels {
    int lit = 0;
    int unlit = 0;
};

class Trip : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so what has to outlast a test is
    // static. These are plain pointers so that TearDownTestSuite destroys the program while the
    // QApplication in main still exists.
    static inline QTemporaryDir* dir = nullptr;
    static inline FareboardApp* app = nullptr;
    static inline bool ended = false;

    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // The route is typed as 00012 in the tests and its file is 12.hy3, without the leading
        // zeros.
        QDir(dir->path()).mkpath(QStringLiteral("fares"));
        QString error;
        ASSERT_TRUE(
            writeFareFile(QDir(dir->path()).filePath(QStringLiteral("fares/12.hy3")), fixtureRows(), &error))
            << error.toStdString();
        AppConfig config;
        config.settingsPath = QDir(dir->path()).filePath(QStringLiteral("trip.in4"));
        // The program's end is noted in a flag instead of leaving the process, so the tests after
        // the close can still run.
        config.endProgram = [] { ended = true; };
        config.speech = false;
        app = new FareboardApp(config);
        app->start();
        // The restart test expects this folder back from the settings file without setting it
        // again, so it also covers saving and reading the folder.
        app->store().folders.fares = QDir(dir->path()).filePath(QStringLiteral("fares"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->displayWindow()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->console()));
    }
    static void TearDownTestSuite()
    {
        // The program goes before the temporary folder that holds its settings and fare file.
        delete app;
        app = nullptr;
        delete dir;
    }

    static ConsoleWindow& console() { return app->console(); }
    static DisplayBoardWindow& board() { return app->displayWindow(); }

    // The visible control of the console with this accessible name (a caption) or, for one
    // without a caption, this object name.
    template <class T = QWidget> static T* control(const QString& name)
    {
        // Hidden namesakes are passed over, so the result is one an operator could see. Without a
        // match the test is marked as failed and the caller gets null.
        for (T* w : console().findChildren<T*>()) {
            if ((w->accessibleName() == name || w->objectName() == name) && w->isVisible()) return w;
        }
        ADD_FAILURE() << "no visible control " << name.toStdString();
        return nullptr;
    }
    static void click(const QString& name)
    {
        QWidget* w = control(name);
        ASSERT_NE(w, nullptr);
        // A disabled widget ignores the mouse, so without this check a lost click would surface
        // later as a puzzling wrong value. A failed ASSERT leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(w->isEnabled()) << name.toStdString();
        // The click is delivered synchronously: handlers, and a modal dialog they open, run before
        // this call returns.
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static void selectListItem(const QString& list, int item)
    {
        auto* w = control<QListWidget>(list);
        ASSERT_NE(w, nullptr);
        // A list view takes mouse input on its viewport, and visualItemRect is given in the
        // viewport's coordinates.
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(item)).center());
    }
    // Runs the event loop for about 100 ms, so that pending repaints and short timers are done
    // before pixels are compared.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QTest::qWait(20);
    }

    static DigitPixels digitPixels(int slot)
    {
        FareDigit* d = board().fareDigit(slot);
        // grab() renders the widget itself, so a window lying over the board does not change the
        // count. The colours are asked from the digit, which keeps the test independent of the
        // colour settings.
        const QImage img = d->grab().toImage();
        return {countColour(img, fromBgr(d->litColour())), countColour(img, fromBgr(d->unlitColour()))};
    }
    static int signDots()
    {
        StopNameSign* sign = board().stopNameSign();
        return countColour(sign->grab().toImage(), fromBgr(sign->foreColour()));
    }
    static QImage signImage() { return board().stopNameSign()->grab().toImage(); }
    static std::vector<QImage> fareImages()
    {
        // Slot k is stored at index k - 1.
        std::vector<QImage> out;
        for (int slot = 1; slot <= 12; ++slot)
            out.push_back(board().fareDigit(slot)->grab().toImage());
        return out;
    }

    static void saveShot(const QString& name)
    {
        const QString out = qEnvironmentVariable("FAREBOARD_SHOTS");
        // Pictures are taken only when FAREBOARD_SHOTS names a folder; the checks do not depend on
        // them.
        if (out.isEmpty()) return;
        QDir().mkpath(out);
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window 0 stands for the whole screen, so both windows and an open dialog are in the
        // picture.
        screen->grabWindow(0).save(QDir(out).filePath(name + QStringLiteral(".png")));
    }

    static void expectRow(int row, int section, bool lateNight = false)
    {
        // rowIndex counts from 0, row from 1. Slots below the section are not looked at here. At
        // night row 2 slot 3 must show 230 * 2 = 460.
        EXPECT_EQ(app->route().rowIndex + 1, row);
        for (int k = section; k <= 12; ++k) {
            const int fare = fixtureFare(row, k) * (lateNight ? 2 : 1);
            EXPECT_EQ(board().fareDigit(k)->value().toInt(), fare) << "row " << row << " slot " << k;
        }
    }

    // Clicks a reset button and, while the lamp test pauses the program, looks at the board.
    struct LampTest {
        // Stays false if the timer did not fire during the click; the counts below then mean
        // nothing, so callers check this first.
        bool seen = false;
        int minLit = 0;
        int maxUnlit = 0;
        int signDots = 0;
    };
    static LampTest resetWithLampTest(const QString& frameReset)
    {
        LampTest seen;
        // The timer is set before the click, because click returns only after the pause, and the
        // look at the board has to happen inside it. The lambda writes to locals of this function,
        // so the pause must outlast these 1500 ms.
        QTimer::singleShot(1500, [&] {
            seen.seen = true;
            // Starts at the top so that the first slot replaces it. Afterwards minLit above 0
            // means all 12 windows were lit, and maxUnlit of 0 means none had an unlit segment
            // left.
            seen.minLit = INT_MAX;
            for (int slot = 1; slot <= 12; ++slot) {
                const DigitPixels p = digitPixels(slot);
                seen.minLit = std::min(seen.minLit, p.lit);
                seen.maxUnlit = std::max(seen.maxUnlit, p.unlit);
            }
            seen.signDots = signDots();
            saveShot(QStringLiteral("lamp-test"));
        });
        QElapsedTimer t;
        t.start();
        click(frameReset);
        EXPECT_GE(t.elapsed(), 2900); // the pause of the lamp test ran inside the click
        return seen;
    }
};

TEST_F(Trip, StartsWithBothWindowsPlacedAndTheConsoleInItsDesignState)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // pos() and frameGeometry() both include the window frame, so the outer edges are compared
    // with the corners of the usable screen area.
    EXPECT_EQ(board().pos(), area.topLeft());
    EXPECT_EQ(console().frameGeometry().bottomRight(), area.bottomRight());
    EXPECT_EQ(board().windowTitle(), QStringLiteral("ミモザ - 型番:e2e_trip"));
    // Without a route there is nothing to step through or clear; the keypad test expects both
    // buttons enabled once a route is set.
    EXPECT_FALSE(control(QStringLiteral("データ送り"))->isEnabled());
    EXPECT_FALSE(control(QStringLiteral("表示消去"))->isEnabled());
    EXPECT_EQ(control<QWidget>(QStringLiteral("grpQ_Tape"))->isEnabled(), false);
    for (int slot = 1; slot <= 12; ++slot)
        EXPECT_EQ(board().fareDigit(slot)->value().toInt(), 0);
    saveShot(QStringLiteral("start"));
    click(QStringLiteral(">>"));
    settle();
    saveShot(QStringLiteral("drawer-open"));
    EXPECT_EQ(console().width(), twipsToPx(ConsoleWindow::kWideTwips));
    click(QStringLiteral("<<"));
    settle();
    EXPECT_EQ(console().width(), twipsToPx(ConsoleWindow::kNarrowTwips));
}

TEST_F(Trip, KeypadEntryLampTestAndTheFirstStop)
{
    // The keypad frame is in front at the first start.
    click(QStringLiteral("系統"));
    for (const char* key : {"0", "0", "0", "1", "2", "3"}) // the sixth digit is ignored
        click(QLatin1String(key));
    click(QStringLiteral("区間"));
    click(QStringLiteral("1"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("00012"));
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2(2)"))->text(), QStringLiteral("1"));

    const LampTest lamp = resetWithLampTest(QStringLiteral("リセット"));
    ASSERT_TRUE(lamp.seen);
    EXPECT_GT(lamp.minLit, 0) << "a fare window was not lit during the lamp test";
    EXPECT_EQ(lamp.maxUnlit, 0) << "a segment stayed unlit during the lamp test";
    EXPECT_GT(lamp.signDots, 0) << "the sign showed nothing during route selection";

    settle();
    expectRow(1, 1);
    EXPECT_TRUE(control(QStringLiteral("データ送り"))->isEnabled());
    EXPECT_TRUE(control(QStringLiteral("表示消去"))->isEnabled());
    EXPECT_GT(signDots(), 0);
    for (int slot = 1; slot <= 12; ++slot) {
        const DigitPixels p = digitPixels(slot);
        EXPECT_GT(p.lit, 0) << slot;
        EXPECT_GT(p.unlit, 0) << slot; // a fare, not every segment
    }
    saveShot(QStringLiteral("trip-row1"));
}

TEST_F(Trip, SteppingForwardAndBackRedrawsFaresAndStopName)
{
    // Row 1 as the keypad test left it. The same pictures are expected again after the way to the
    // last row and back.
    const QImage first = signImage();
    const std::vector<QImage> firstFares = fareImages();
    // Figure: a press of "データ送り" until the board has painted the new stop (click handler,
    // showRow and a synchronous repaint of the display window).
    qint64 worst = 0, total = 0;
    for (int row = 2; row <= kStops; ++row) {
        QElapsedTimer t;
        t.start();
        click(QStringLiteral("データ送り"));
        // repaint() paints at once instead of queuing, so the painting falls inside the measured
        // time.
        board().repaint();
        worst = std::max(worst, t.elapsed());
        total += t.elapsed();
        // The checks come after the time is read and the timer restarts with the next press, so
        // their waiting is not in the figures.
        if (row == 2) {
            settle();
            expectRow(2, 1);
            EXPECT_NE(signImage(), first) << "the sign still shows the first stop";
            const std::vector<QImage> fares = fareImages();
            for (int slot = 1; slot <= 12; ++slot)
                EXPECT_NE(fares[slot - 1], firstFares[slot - 1]) << "slot " << slot << " kept the old fare";
            saveShot(QStringLiteral("trip-row2"));
        }
    }
    std::printf(
        "[ FIGURE ] データ送り to the new stop painted: mean %.1f ms, worst %lld ms over %d presses\n",
        double(total) / (kStops - 1), static_cast<long long>(worst), kStops - 1);
    for (int i = 0; i < 10; ++i) // beyond the last row nothing changes
        click(QStringLiteral("データ送り"));
    expectRow(kStops, 1);
    // Four presses lead from row 5 back to row 1; the other six must change nothing.
    for (int i = 0; i < 10; ++i)
        click(QStringLiteral("データ戻し"));
    expectRow(1, 1);
    settle();
    EXPECT_EQ(signImage(), first);
    const std::vector<QImage> backAgain = fareImages();
    for (int slot = 1; slot <= 12; ++slot)
        EXPECT_EQ(backAgain[slot - 1], firstFares[slot - 1]) << "slot " << slot;
}

TEST_F(Trip, LateNightDoublesTheFaresAtTheNextRedraw)
{
    // The switch is followed by a step because the new rate is expected at the next redraw: slot 1
    // of row 2 then shows 210 * 2 = 420. Switching back and stepping back leaves row 1 at the
    // normal rate for the next test.
    click(QStringLiteral("深夜料金"));
    click(QStringLiteral("データ送り"));
    expectRow(2, 1, true);
    click(QStringLiteral("深夜料金"));
    click(QStringLiteral("データ戻し"));
    expectRow(1, 1, false);
}

TEST_F(Trip, DisplayClearDarkensTheBoardAndBringsItBack)
{
    // Moves off the first row, so that a return to row 1 after the clear would be noticed. The
    // tests that follow start from row 2.
    click(QStringLiteral("データ送り"));
    settle();
    const QImage before = signImage();
    click(QStringLiteral("表示消去"));
    settle();
    saveShot(QStringLiteral("display-cleared"));
    EXPECT_EQ(signDots(), 0);
    for (int slot = 1; slot <= 12; ++slot)
        EXPECT_EQ(digitPixels(slot).lit, 0) << slot;
    EXPECT_FALSE(control<QWidget>(QStringLiteral("データ送り"))->isEnabled());

    // The same button brings the display back. The row must not have moved meanwhile, and the sign
    // must match pixel for pixel.
    click(QStringLiteral("表示消去"));
    settle();
    expectRow(2, 1);
    EXPECT_GT(signDots(), 0);
    EXPECT_EQ(signImage(), before);
    for (int slot = 1; slot <= 12; ++slot)
        EXPECT_GT(digitPixels(slot).lit, 0) << slot;
}

TEST_F(Trip, TicketPreviewIsDrawnInTheDrawerAndCopiedAsAnImage)
{
    const QString plugin = QStringLiteral(FAREBOARD_SOURCE_DIR "/samples/plugins/full.4RI");
    ASSERT_TRUE(QFile::exists(plugin));
    app->ticketPlugin().select(plugin);
    app->store().ticketPreview.pluginPath = plugin;
    app->store().ticketPreview.enabled = OptionValues::Check::Checked;
    // The preview is switched on first, then a step to row 3 gives the program a stop to draw it
    // for.
    click(QStringLiteral("データ送り"));
    settle();
    const QImage ticket = console().previewImage();
    const int white = countColour(ticket, Qt::white);
    EXPECT_LT(white, ticket.width() * ticket.height()) << "the ticket preview stayed blank";

    // Open the drawer where it can be seen, copy through the preview's pop-up menu.
    const QPoint at = console().pos();
    click(QStringLiteral(">>"));
    // The drawer widens the console to the right, past the screen edge. Moving it left by the wide
    // width less the narrow one keeps the right edge in place: 400 opening to 700 moves it by 300.
    console().move(at.x() - (console().width() - twipsToPx(ConsoleWindow::kNarrowTwips)), at.y());
    settle();
    saveShot(QStringLiteral("drawer-ticket"));
    auto* menu = console().findChild<QMenu*>(QStringLiteral("MnuHide"));
    ASSERT_NE(menu, nullptr);
    // Set before the right click, since an open menu can hold up the code after it. The first
    // entry is triggered, then the menu is closed.
    QTimer::singleShot(200, [menu] {
        menu->actions().value(0)->trigger();
        menu->close();
    });
    QWidget* preview = console().findChild<QWidget*>(QStringLiteral("picSeirikenPrev"));
    ASSERT_NE(preview, nullptr);
    // Emptied first, so that an image from earlier cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(preview, Qt::RightButton, {}, QPoint(5, 5));
    QTest::qWait(400);
    // Images of different formats compare as unequal even with the same pixels, hence the
    // conversion on both sides.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
        ticket.convertToFormat(QImage::Format_RGB32));
    click(QStringLiteral("<<"));
    console().move(at);
    // Undoes the changes of this test: preview off, console back in its place, and the step back
    // returns to row 2.
    app->store().ticketPreview.enabled = OptionValues::Check::Unchecked;
    click(QStringLiteral("データ戻し"));
    settle();
}

TEST_F(Trip, OptionsDialogDisablesBothWindowsAndTheStopComesBack)
{
    const QImage sign = signImage();
    bool boardOff = false, consoleOff = false, shown = false;
    // The click on the settings button returns only after the dialog closes, so the disabled state
    // is noted from a timer while it is open and checked afterwards.
    QTimer::singleShot(300, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = dialog == &app->options() && dialog->isVisible();
        boardOff = !board().isEnabled();
        consoleOff = !console().isEnabled();
        saveShot(QStringLiteral("options"));
        for (auto* b : dialog->findChildren<QAbstractButton*>()) {
            if (b->accessibleName() == QStringLiteral("OK") && b->isVisible()) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no OK button";
    });
    click(QStringLiteral("設定..."));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boardOff);
    EXPECT_TRUE(consoleOff);
    EXPECT_TRUE(board().isEnabled());
    EXPECT_TRUE(console().isEnabled());
    EXPECT_FALSE(app->options().isVisible());
    settle();
    EXPECT_EQ(signImage(), sign);
}

TEST_F(Trip, ListEntryStartsAtItsSection)
{
    // Double-click the keypad frame: the list frame comes to the front.
    QWidget* keypad = console().findChild<QWidget*>(QStringLiteral("Frame1(1)"));
    ASSERT_NE(keypad, nullptr);
    QTest::mouseDClick(keypad, Qt::LeftButton, {}, QPoint(70, 8));
    settle();
    // The numbers are item indexes, equal to the digits here: the five lists give 00012, the three
    // section lists 003.
    const int route[5] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        selectListItem(QStringLiteral("List2(%1)").arg(i), route[i]);
    const int section[3] = {0, 0, 3};
    for (int j = 0; j < 3; ++j)
        selectListItem(QStringLiteral("List3(%1)").arg(j), section[j]);
    const LampTest lamp = resetWithLampTest(QStringLiteral("リセット"));
    EXPECT_TRUE(lamp.seen);
    settle();
    // The section also decides the first row: section 3 starts on row 3, where slot 3 shows 330
    // and slot 12 shows 420.
    EXPECT_EQ(app->route().section, 3);
    expectRow(3, 3);
    // Below the section the windows keep the 0 of the route setting.
    EXPECT_EQ(board().fareDigit(1)->value().toInt(), 0);
    EXPECT_EQ(board().fareDigit(2)->value().toInt(), 0);
    saveShot(QStringLiteral("trip-lists-row3"));
}

TEST_F(Trip, AMissingRouteSaysSoAndKeepsTheTrip)
{
    // The other four lists keep their choice from the test before, so changing the last digit is
    // enough.
    selectListItem(QStringLiteral("List2(4)"), 9); // route 00019: no such file
    QString text, title;
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    click(QStringLiteral("リセット"));
    EXPECT_EQ(text, QStringLiteral("指定した系統のデータがありません..."));
    EXPECT_EQ(title, QStringLiteral("ミモザ"));
    // The lists now say 00019, but the running trip must still be route 00012 on row 3.
    expectRow(3, 3);
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("00012"));
}

TEST_F(Trip, ClosingAsksAndSavesOnYes)
{
    const QString settings = QDir(dir->path()).filePath(QStringLiteral("trip.in4"));
    // Both windows away from their start-up corners: the restart must bring them back here.
    board().move(60, 90);
    console().move(300, 420);
    settle();
    QTimer::singleShot(100, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    // After No the console stays, the end callback has not run and no settings file exists. The
    // folder was new at the start, so this also shows that nothing was saved earlier in the trip.
    EXPECT_FALSE(console().close());
    EXPECT_FALSE(ended);
    EXPECT_FALSE(QFile::exists(settings));
    // The display window refuses to close on its own.
    EXPECT_FALSE(board().close());

    // The restart test expects the wide console because of this click.
    click(QStringLiteral(">>")); // the drawer is open at the close
    QTimer::singleShot(100, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("ミモザの終了確認"));
        // Qt's Japanese buttons, as main() sets them up: "はい(&Y)", "いいえ(&N)".
        EXPECT_TRUE(box->button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")))
            << box->button(QMessageBox::Yes)->text().toStdString();
        EXPECT_TRUE(box->button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")))
            << box->button(QMessageBox::No)->text().toStdString();
        saveShot(QStringLiteral("close-question"));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(console().close());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(QFile::exists(settings));
}

TEST_F(Trip, ARestartRestoresTheConsoleAsItWasClosed)
{
    // The same positions the closing test moved the windows to; change them together.
    const QPoint consoleAt(300, 420), boardAt(60, 90);
    // The closed program is still an object and is removed before its successor is built on the
    // same settings file. TearDownTestSuite deletes the new one.
    delete app;
    AppConfig config;
    config.settingsPath = QDir(dir->path()).filePath(QStringLiteral("trip.in4"));
    config.endProgram = [] { ended = true; };
    config.speech = false;
    app = new FareboardApp(config);
    app->start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&console()));
    settle();
    EXPECT_EQ(console().width(), twipsToPx(ConsoleWindow::kWideTwips)); // drawer open again
    // Frame 1 is the keypad frame, which the double-click in the list test sent behind the lists.
    EXPECT_EQ(console().hiddenFrame(), 1); // the list frame in front
    EXPECT_NE(control(QStringLiteral("List2(0)")), nullptr);
    // The settings are read after the windows went to their corners, so they win.
    EXPECT_EQ(console().pos(), consoleAt);
    EXPECT_EQ(board().pos(), boardAt);
    EXPECT_EQ(app->store().folders.fares, QDir(dir->path()).filePath(QStringLiteral("fares")));
    saveShot(QStringLiteral("restart"));
}

} // namespace

int main(int argc, char** argv)
{
    // Checked before QApplication is constructed, because Qt ends the process when it cannot reach
    // a display. Exit code 77 reports the run as skipped.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "e2e_trip: no display; run it under xvfb-run -a (skipped)\n");
        return 77;
    }
    QApplication qapp(argc, argv);
    // Installed before any window or message box exists, since the closing test reads the Japanese
    // button texts.
    translations::installJapanese(qapp);
    disabledlook::install();
    // The tests close the console and carry on, so a closed last window must not ask the
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    FareboardApp::registerFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
