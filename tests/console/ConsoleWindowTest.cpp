// The console window: its controls at start, route entry, display clear, drawer, sliders,
// the settings exchange, the close request, the preview copy, the announcement and backlight
// buttons, and the signals it reports them with. What the program does with those signals is
// tested with the whole program in tests/app.
#include "console/ConsoleWindow.h"
#include "board/BacklightState.h"
#include "platform/ProgramInfo.h"
#include "tests/support/FakeWait.h"
#include "ticket/PluginCache.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Records every signal the console emits, in order. The keypad is answered as route entry
// would: "系統" adds a k to the route display, any other key to the section display.
struct Recorder {
    QStringList calls;

    void follow(ConsoleWindow& c)
    {
        QObject::connect(&c, &ConsoleWindow::routeSettingRequested,
            [this](const QString& r, const QString& s) { calls << QStringLiteral("route %1/%2").arg(r, s); });
        QObject::connect(&c, &ConsoleWindow::keypadKeyPressed, [this, &c](int key, QString r, QString s) {
            calls << QStringLiteral("key %1").arg(key);
            (key == 10 ? r : s) += QLatin1Char('k');
            c.showKeypadEntry(r, s);
        });
        QObject::connect(&c, &ConsoleWindow::entryListPicked,
            [this](bool route) { calls << QStringLiteral("list %1").arg(route ? 1 : 0); });
        QObject::connect(&c, &ConsoleWindow::stepRequested, [this](StepDirection d) {
            calls << QStringLiteral("step %1").arg(d == StepDirection::Forward ? 1 : 0);
        });
        QObject::connect(&c, &ConsoleWindow::displayClearToggled, [this, &c](bool cleared) {
            // Whether the entry frames could still be used at that moment.
            const bool entryEnabled = c.findChild<QWidget*>(QStringLiteral("Frame1(0)"))->isEnabled();
            calls
                << QStringLiteral("displayClear %1 entry %2").arg(cleared ? 1 : 0).arg(entryEnabled ? 1 : 0);
        });
        QObject::connect(
            &c, &ConsoleWindow::announceNextRequested, [this] { calls << QStringLiteral("announce next"); });
        QObject::connect(
            &c, &ConsoleWindow::announceBackRequested, [this] { calls << QStringLiteral("announce back"); });
        QObject::connect(&c, &ConsoleWindow::announcementStopRequested,
            [this] { calls << QStringLiteral("stop announcement"); });
        QObject::connect(&c, &ConsoleWindow::voiceSettingsRequested,
            [this] { calls << QStringLiteral("voice settings"); });
        QObject::connect(&c, &ConsoleWindow::scrollChanged,
            [this](int speed, int wait) { calls << QStringLiteral("scroll %1 %2").arg(speed).arg(wait); });
        QObject::connect(
            &c, &ConsoleWindow::optionsRequested, [this] { calls << QStringLiteral("options"); });
        QObject::connect(
            &c, &ConsoleWindow::versionRequested, [this] { calls << QStringLiteral("version"); });
        QObject::connect(&c, &ConsoleWindow::closeRequested, [this] { calls << QStringLiteral("close"); });
    }
};

class ConsoleWindowTest : public ::testing::Test {
protected:
    BacklightState backlight;
    Recorder rec;
    ticket::PluginCache plugins;
    std::unique_ptr<ConsoleWindow> ctl;

    void SetUp() override
    {
        ctl = std::make_unique<ConsoleWindow>(backlight, plugins);
        rec.follow(*ctl);
        ctl->show();
    }
    template <class T> T* find(const QString& name) const
    {
        T* w = ctl->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
    // Answers the next modal box with the button of the given role.
    static void answerNextBox(
        QMessageBox::StandardButton which, QString* title = nullptr, QString* text = nullptr)
    {
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (title) *title = box->windowTitle();
            if (text) *text = box->text();
            box->button(which)->click();
        });
    }
};

TEST_F(ConsoleWindowTest, StartsInItsDesignState)
{
    EXPECT_EQ(ctl->windowTitle(), QStringLiteral("集中操作盤"));
    EXPECT_TRUE(ctl->windowFlags() & Qt::Tool);
    EXPECT_FALSE(ctl->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(ctl->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(ctl->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(ctl->width(), twipsToPx(ConsoleWindow::kNarrowTwips));

    for (const char* name : {"Command2(0)", "Command2(1)", "Check1"})
        EXPECT_FALSE(button(QLatin1String(name))->isEnabled()) << name;
    for (int i = 0; i < 5; ++i) {
        auto* list = find<QListWidget>(QStringLiteral("List2(%1)").arg(i));
        EXPECT_EQ(list->count(), 10);
        EXPECT_EQ(list->item(9)->text(), QStringLiteral("9"));
        EXPECT_TRUE(list->selectedItems().isEmpty());
    }
    EXPECT_TRUE(button(QStringLiteral("Option4(0)"))->isChecked());
    EXPECT_FALSE(button(QStringLiteral("Option4(1)"))->isChecked());

    auto* frame = find<QGroupBox>(QStringLiteral("grpQ_Tape"));
    EXPECT_EQ(frame->geometry(), QRect(139, 84, 86, 85));
    EXPECT_EQ(frame->title(), QStringLiteral("音合使用不可"));
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(0x96, 0x96, 0x96));
    EXPECT_EQ(frame->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(button(QStringLiteral("cmdTapeNext"))->palette().color(QPalette::Button), QColor(0, 0xC0, 0));
    EXPECT_EQ(button(QStringLiteral("cmdTapeNext"))->geometry(), QRect(44, 15, 38, 46));

    // Every control carries an accessible name for screen readers and test robots.
    // (Widgets inside a list or drop-down belong to that control.)
    auto internal = [this](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p && p != ctl.get(); p = p->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QComboBox*>(p)) return true;
        }
        return w->objectName().startsWith(QLatin1String("qt_"));
    };
    for (QWidget* w : ctl->findChildren<QWidget*>()) {
        if (internal(w)) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QListWidget*>(w) || qobject_cast<QScrollBar*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QGroupBox*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    // The keypad frame is in front at start (the list frame was sent back).
    EXPECT_EQ(ctl->hiddenFrame(), 0);
    EXPECT_TRUE(find<QGroupBox>(QStringLiteral("Frame1(1)"))->isVisible());
}

TEST_F(ConsoleWindowTest, ResetCollectsTheEntryOfItsSource)
{
    // Lists: a list without a selection contributes nothing.
    const int route[5] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        find<QListWidget>(QStringLiteral("List2(%1)").arg(i))->item(route[i])->setSelected(true);
    find<QListWidget>(QStringLiteral("List3(2)"))->item(7)->setSelected(true);
    EXPECT_EQ(rec.calls.count(QStringLiteral("list 1")), 5);
    EXPECT_EQ(rec.calls.count(QStringLiteral("list 0")), 1);
    button(QStringLiteral("Command1(0)"))->click();
    EXPECT_EQ(rec.calls.last(), QStringLiteral("route 00012/7"));

    // Keypad: the keys edit the two displays through the entry rules; reset reads them.
    button(QStringLiteral("CommandButton1(10)"))->click();
    button(QStringLiteral("CommandButton1(3)"))->click();
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("k"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2(2)"))->text(), QStringLiteral("k"));
    button(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(rec.calls.last(), QStringLiteral("route k/k"));
}

TEST_F(ConsoleWindowTest, DisplayClearDisablesEntryAndSteppingAroundTheBoardGoingDark)
{
    ctl->enableSteppingControls();
    auto* check1 = button(QStringLiteral("Check1"));
    ASSERT_TRUE(check1->isEnabled());
    const QStringList disabled {QStringLiteral("Frame1(0)"), QStringLiteral("Frame1(1)"),
        QStringLiteral("Command2(0)"), QStringLiteral("Command2(1)"), QStringLiteral("grpQ_Tape"),
        QStringLiteral("Frame6")};
    ctl->setAnnouncementFrameEnabled(true);

    for (int round = 0; round < 2; ++round) {
        rec.calls.clear();
        check1->click();
        ASSERT_TRUE(check1->isChecked());
        // The board is cleared while the controls are still usable, then they are disabled.
        EXPECT_EQ(rec.calls, QStringList {QStringLiteral("displayClear 1 entry 1")});
        for (const QString& name : disabled)
            EXPECT_FALSE(find<QWidget>(name)->isEnabled()) << name.toStdString();
        ctl->setAnnouncementFrameEnabled(true); // the speech engine comes up late
        EXPECT_FALSE(find<QWidget>(QStringLiteral("grpQ_Tape"))->isEnabled());
        // What stays usable while the display is cleared.
        for (const char* name : {"Check4", "Command4", "Command8", "Option4(2)", "Check1"})
            EXPECT_TRUE(button(QLatin1String(name))->isEnabled()) << name;

        rec.calls.clear();
        check1->click();
        for (const QString& name : disabled.mid(0, 4))
            EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name.toStdString();
        EXPECT_TRUE(find<QWidget>(QStringLiteral("Frame6"))->isEnabled());
        // The controls are back before the board is; the announcement frame waits for the
        // program, which knows whether speech is available.
        EXPECT_EQ(rec.calls, QStringList {QStringLiteral("displayClear 0 entry 1")});
        EXPECT_FALSE(find<QWidget>(QStringLiteral("grpQ_Tape"))->isEnabled());
        ctl->setAnnouncementFrameEnabled(true);
        EXPECT_TRUE(find<QWidget>(QStringLiteral("grpQ_Tape"))->isEnabled());
    }
}

// What the automatic ride asks of the console (IConsoleStatus) follows the buttons the operator
// would press: 送り usable only while it and its frame are enabled, the display cleared while
// 表示消去 is on, and a 表示消去 refused during a blocking wait leaves the display as it is.
TEST_F(ConsoleWindowTest, TheRideReadsTheAnnounceForwardButtonAndTheDisplayClear)
{
    const IConsoleStatus& status = *ctl;
    auto* next = button(QStringLiteral("cmdTapeNext"));
    auto* clear = button(QStringLiteral("Check1"));
    EXPECT_FALSE(status.announceForwardUsable());
    ctl->setAnnouncementButtonsEnabled(true);
    EXPECT_FALSE(status.announceForwardUsable()); // the frame is still disabled
    ctl->setAnnouncementFrameEnabled(true);
    EXPECT_TRUE(status.announceForwardUsable());
    EXPECT_EQ(status.announceForwardUsable(), next->isEnabled());

    ctl->enableSteppingControls();
    clear->click();
    EXPECT_TRUE(status.displayCleared());
    EXPECT_FALSE(status.announceForwardUsable());
    ctl->setAnnouncementFrameEnabled(true); // held while the display is cleared
    EXPECT_FALSE(status.announceForwardUsable());
    clear->click();
    EXPECT_FALSE(status.displayCleared());
    ctl->setAnnouncementFrameEnabled(true);
    EXPECT_TRUE(status.announceForwardUsable());

    FakeWait wait;
    ctl->respectWait(wait);
    wait.running = true;
    clear->click();
    EXPECT_FALSE(status.displayCleared());
    QCoreApplication::processEvents(); // the refused toggle set back once it has settled
    EXPECT_FALSE(clear->isChecked());
    EXPECT_EQ(rec.calls,
        (QStringList {QStringLiteral("displayClear 1 entry 1"), QStringLiteral("displayClear 0 entry 1")}));
}

TEST_F(ConsoleWindowTest, TheAnnouncementFrameShowsWhyAsItsToolTip)
{
    ctl->setFrameToolTip(QStringLiteral("読みを付けられません"));
    EXPECT_EQ(
        find<QGroupBox>(QStringLiteral("grpQ_Tape"))->toolTip(), QStringLiteral("読みを付けられません"));
}

TEST_F(ConsoleWindowTest, DrawerWidensAndNarrowsWithCaptionAndToolTip)
{
    auto* drawer = button(QStringLiteral("Check4"));
    drawer->click();
    EXPECT_EQ(ctl->width(), twipsToPx(ConsoleWindow::kWideTwips));
    EXPECT_EQ(drawer->text(), QStringLiteral("<<"));
    EXPECT_EQ(drawer->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    drawer->click();
    EXPECT_EQ(ctl->width(), twipsToPx(ConsoleWindow::kNarrowTwips));
    EXPECT_EQ(drawer->text(), QStringLiteral(">>"));
    EXPECT_EQ(drawer->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

TEST_F(ConsoleWindowTest, SlidersRunFromTheirLeftValueToTheirRightValueAndHandBothOver)
{
    auto* speed = find<QScrollBar>(QStringLiteral("HScroll1(0)"));
    EXPECT_EQ(ctl->scrollSliderValue(ConsoleWindow::SpeedSlider), 1);
    EXPECT_EQ(ctl->scrollSliderValue(ConsoleWindow::PauseSlider), 0);
    EXPECT_EQ(speed->value(), speed->maximum()); // thumb at the right end
    // A press on the right arrow moves towards the right value, on the left arrow away.
    ctl->setScrollSliderValue(ConsoleWindow::SpeedSlider, 1000);
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(speed->width() - 3, speed->height() / 2));
    EXPECT_EQ(ctl->scrollSliderValue(ConsoleWindow::SpeedSlider), 999);
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(3, speed->height() / 2));
    EXPECT_EQ(ctl->scrollSliderValue(ConsoleWindow::SpeedSlider), 1000);

    // The ends, and both values handed over whichever slider moved.
    struct Case {
        int index;
        int barPosition; // 0 = left end, -1 = right end
        QString label;
        QString handed;
    } cases[] = {
        {0, -1, QStringLiteral("1"), QStringLiteral("scroll 1 0")},
        {0, 0, QStringLiteral("2000"), QStringLiteral("scroll 2000 0")},
        {1, 0, QStringLiteral("3000"), QStringLiteral("scroll 2000 3000")},
        {1, -1, QStringLiteral("0"), QStringLiteral("scroll 2000 0")},
    };
    for (const Case& c : cases) {
        auto* bar = find<QScrollBar>(QStringLiteral("HScroll1(%1)").arg(c.index));
        bar->setValue(c.barPosition == 0 ? bar->minimum() : bar->maximum());
        EXPECT_EQ(find<QLabel>(QStringLiteral("Label1(%1)").arg(c.index))->text(), c.label);
        EXPECT_EQ(rec.calls.last(), c.handed);
    }
}

TEST_F(ConsoleWindowTest, ScrollBarArrowsStandOutFromTheirButtons)
{
    // The console writes white on black; the sliders' arrow buttons are light, so their arrows
    // must be drawn dark or the operator cannot see where to click. Inside each arrow button
    // (away from its border) some pixels must be dark.
    // A horizontal bar has its arrows at the left and right ends, a vertical one at the top
    // and bottom; the image of a vertical bar is turned so both read the same way.
    auto expectDarkArrows = [](QScrollBar* bar, const char* name) {
        QImage image = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (bar->orientation() == Qt::Vertical) image = image.transformed(QTransform().rotate(90));
        for (int x0 : {2, image.width() - 10}) {
            int dark = 0;
            for (int y = 2; y < image.height() - 2; ++y) {
                for (int x = x0; x < x0 + 8; ++x)
                    dark += qGray(image.pixel(x, y)) < 0xA0;
            }
            EXPECT_GT(dark, 4) << name << " arrow at " << x0;
        }
    };
    expectDarkArrows(find<QScrollBar>(QStringLiteral("HScroll1(0)")), "HScroll1(0)");
    expectDarkArrows(find<QScrollBar>(QStringLiteral("HScroll1(1)")), "HScroll1(1)");
    // The preview drawer's bar (the ticket is taller than the drawer).
    auto* view = find<QScrollArea>(QStringLiteral("previewView"));
    ctl->setPreviewSize(120, 400);
    view->verticalScrollBar()->resize(16, 200);
    expectDarkArrows(view->verticalScrollBar(), "preview");
}

TEST_F(ConsoleWindowTest, SettingsRoundTripAndDamagedValuesStayInRange)
{
    ConsoleState in;
    in.left = 1500;
    in.top = 3000;
    in.scrollSpeed = 250;
    in.scrollInterval = 1200;
    in.hiddenFrame = 1;
    in.ticketPreviewOpen = 1;
    in.lateNight = 1;
    rec.calls.clear();
    ctl->restoreConsoleState(in);
    EXPECT_TRUE(rec.calls.contains(QStringLiteral("scroll 250 1200")));
    EXPECT_EQ(ctl->width(), twipsToPx(ConsoleWindow::kWideTwips));
    EXPECT_TRUE(ctl->lateNight());
    EXPECT_TRUE(find<QGroupBox>(QStringLiteral("Frame1(0)"))->isVisible());
    EXPECT_FALSE(find<QGroupBox>(QStringLiteral("Frame1(1)"))->isVisible());

    ConsoleState out;
    ctl->saveConsoleState(out);
    EXPECT_EQ(out.left, 1500);
    EXPECT_EQ(out.top, 3000);
    EXPECT_EQ(out.scrollSpeed, 250);
    EXPECT_EQ(out.scrollInterval, 1200);
    EXPECT_EQ(out.hiddenFrame, 1);
    EXPECT_EQ(out.ticketPreviewOpen, 1);
    EXPECT_EQ(out.lateNight, 1);

    // Stored values are narrowed to 16 bits, then held to the slider's range.
    struct Case {
        qint32 stored;
        int speed;
    } cases[] = {{0, 1}, {-1, 1}, {2000, 2000}, {2001, 2000}, {70000, 2000}, {65536 + 5, 5}};
    for (const Case& c : cases) {
        in.scrollSpeed = c.stored;
        in.hiddenFrame = 7; // not a frame: the list frame goes back
        ctl->restoreConsoleState(in);
        ctl->saveConsoleState(out);
        EXPECT_EQ(out.scrollSpeed, c.speed) << c.stored;
        EXPECT_EQ(out.hiddenFrame, 0);
    }
}

TEST_F(ConsoleWindowTest, ASavedPositionOffEveryScreenKeepsTheConsoleReachable)
{
    // A place wholly off every screen is not taken; one partly on a screen is brought wholly
    // onto it, as near to the saved place as it goes.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = ctl->frameGeometry().size();
    const QPoint start = screen.topLeft() + QPoint(40, 30);
    const int rightmost = screen.right() + 1 - size.width();
    const int lowest = screen.bottom() + 1 - size.height();
    struct Case {
        const char* what;
        QPoint saved; // pixels
        QPoint placed;
    } cases[] = {
        {"inside", screen.topLeft() + QPoint(10, 20), screen.topLeft() + QPoint(10, 20)},
        {"at the bottom right corner", QPoint(rightmost, lowest), QPoint(rightmost, lowest)},
        {"half beyond the right edge", QPoint(screen.right() - size.width() / 2, screen.top() + 10),
            QPoint(rightmost, screen.top() + 10)},
        {"one pixel beyond the bottom", QPoint(screen.left() + 5, lowest + 1),
            QPoint(screen.left() + 5, lowest)},
        {"above the top", QPoint(screen.left() + 5, screen.top() - 10),
            QPoint(screen.left() + 5, screen.top())},
        {"one pixel still on the screen", QPoint(screen.right(), screen.bottom()), QPoint(rightmost, lowest)},
        {"just beyond the right edge", QPoint(screen.right() + 1, screen.top() + 10), start},
        {"just beyond the bottom", QPoint(screen.left(), screen.bottom() + 1), start},
        {"far left and above", QPoint(screen.left() - size.width() - 500, screen.top() - 4000), start},
        {"a larger screen's corner", QPoint(screen.left() + 30000, screen.top() + 20000), start},
    };
    for (const Case& c : cases) {
        ctl->move(start);
        ConsoleState in;
        ctl->saveConsoleState(in);
        in.left = pxToTwips(c.saved.x());
        in.top = pxToTwips(c.saved.y());
        ctl->restoreConsoleState(in);
        EXPECT_EQ(ctl->pos(), c.placed) << c.what;
    }
}

TEST_F(ConsoleWindowTest, DoubleClickSendsTheFrameBack)
{
    auto* keypad = find<QGroupBox>(QStringLiteral("Frame1(1)"));
    QTest::mouseDClick(keypad, Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_EQ(ctl->hiddenFrame(), 1);
    EXPECT_TRUE(find<QGroupBox>(QStringLiteral("Frame1(0)"))->isVisible());
    QTest::mouseDClick(find<QGroupBox>(QStringLiteral("Frame1(0)")), Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_EQ(ctl->hiddenFrame(), 0);
    EXPECT_TRUE(keypad->isVisible());
}

TEST_F(ConsoleWindowTest, KeyRegionsHeldFromShapingToRelease)
{
    for (const QRegion& r : ctl->keyRegions())
        EXPECT_TRUE(r.isEmpty());
    ctl->shapeKeypadKeys();
    auto* key = button(QStringLiteral("CommandButton1(5)"));
    const QRegion r = ctl->keyRegions()[5];
    EXPECT_EQ(r.boundingRect(), QRect(2, 2, 26, 23));
    EXPECT_FALSE(r.contains(QPoint(2, 2))); // corner cut
    EXPECT_TRUE(r.contains(QPoint(3, 2)));
    EXPECT_FALSE(r.contains(QPoint(28, 10))); // (28, 25) is outside, as the region's far edge
    EXPECT_EQ(key->mask(), r);

    ctl->releaseKeypadShapes();
    for (const QRegion& reg : ctl->keyRegions())
        EXPECT_TRUE(reg.isEmpty());
    EXPECT_TRUE(key->mask().isEmpty());
}

TEST_F(ConsoleWindowTest, ACloseIsReportedAndRefusedUntilTheProgramAllowsIt)
{
    // Asking the operator and shutting down belong to the program: the console only reports.
    EXPECT_FALSE(ctl->close());
    EXPECT_EQ(rec.calls, QStringList {QStringLiteral("close")});
    EXPECT_TRUE(ctl->isVisible());

    rec.calls.clear();
    QObject::connect(ctl.get(), &ConsoleWindow::closeRequested, ctl.get(), [this] { ctl->allowClose(); });
    EXPECT_TRUE(ctl->close());
    EXPECT_EQ(rec.calls, QStringList {QStringLiteral("close")});
    EXPECT_FALSE(ctl->isVisible());
    // Once allowed, a later close goes through without asking again.
    ctl->show();
    rec.calls.clear();
    EXPECT_TRUE(ctl->close());
    EXPECT_TRUE(rec.calls.isEmpty());
}

TEST_F(ConsoleWindowTest, CopyPutsThePreviewOnTheClipboardWhiteBeforeAnyTicket)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    auto* menu = ctl->findChild<QMenu*>(QStringLiteral("MnuHide"));
    ASSERT_NE(menu, nullptr);
    QAction* copy = menu->actions().value(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("コピー(&C)"));
    copy->trigger();
    const QImage got = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got.size(), ctl->previewImage().size());
    EXPECT_EQ(got.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(got.pixelColor(got.width() - 1, got.height() - 1), QColor(Qt::white));

    // The size the plug-in page asks for.
    ctl->setPreviewSize(120, 300);
    EXPECT_EQ(ctl->previewImage().size(), QSize(120, 300));
    EXPECT_EQ(find<QLabel>(QStringLiteral("picSeirikenPrev"))->size(), QSize(120, 300));
}

TEST_F(ConsoleWindowTest, ButtonsReportWhatTheyAskFor)
{
    ctl->enableSteppingControls();
    ctl->setAnnouncementFrameEnabled(true);
    ctl->setAnnouncementButtonsEnabled(true);
    const std::pair<const char*, QString> cases[] = {
        {"Command2(1)", QStringLiteral("step 1")},
        {"Command2(0)", QStringLiteral("step 0")},
        {"cmdTapeNext", QStringLiteral("announce next")},
        {"cmdTapeBack", QStringLiteral("announce back")},
        {"cmdTapeStop", QStringLiteral("stop announcement")},
        {"cmdTapeSet", QStringLiteral("voice settings")},
        {"Command4", QStringLiteral("options")},
        {"Command8", QStringLiteral("version")},
    };
    for (const auto& [name, reported] : cases) {
        rec.calls.clear();
        button(QLatin1String(name))->click();
        EXPECT_EQ(rec.calls, QStringList {reported}) << name;
    }
    ctl->setAnnouncementFrameCaption(QStringLiteral("音合使用可"));
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("grpQ_Tape"))->title(), QStringLiteral("音合使用可"));
}

TEST_F(ConsoleWindowTest, DisabledAnnouncementButtonsDoNotLookPressable)
{
    // At start the frame and its buttons are disabled: their captions are greyed, not the black
    // of a button that can be pressed; enabled they turn black. The faces keep their colours.
    const char* names[] = {"cmdTapeBack", "cmdTapeNext", "cmdTapeStop", "cmdTapeSet"};
    auto captionColour = [this](const char* name) {
        QPushButton* b = button(QLatin1String(name));
        return b->palette().color(
            b->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    };
    for (const char* name : names) {
        EXPECT_FALSE(button(QLatin1String(name))->isEnabled()) << name;
        EXPECT_NE(captionColour(name), QColor(Qt::black)) << name;
    }
    ctl->setAnnouncementFrameEnabled(true);
    ctl->setAnnouncementButtonsEnabled(true);
    for (const char* name : names) {
        EXPECT_TRUE(button(QLatin1String(name))->isEnabled()) << name;
        EXPECT_EQ(captionColour(name), QColor(Qt::black)) << name;
    }
    for (const char* name : {"cmdTapeBack", "cmdTapeNext"}) {
        QPushButton* b = button(QLatin1String(name));
        for (auto group : {QPalette::Active, QPalette::Disabled})
            EXPECT_EQ(b->palette().color(group, QPalette::Button), QColor(0, 0xC0, 0)) << name;
    }
}

TEST_F(ConsoleWindowTest, BacklightButtonsChooseTheLevelAndShowWhateverItIs)
{
    std::vector<BacklightLevel> selected;
    QObject::connect(&backlight, &BacklightState::selected, [&](BacklightLevel l) { selected.push_back(l); });
    auto checked = [this] {
        QStringList lit;
        for (int i = 0; i < 3; ++i) {
            if (button(QStringLiteral("Option4(%1)").arg(i))->isChecked()) lit << QString::number(i);
        }
        return lit;
    };

    button(QStringLiteral("Option4(2)"))->click();
    EXPECT_EQ(backlight.level(), BacklightLevel::On2);
    EXPECT_EQ(checked(), QStringList {QStringLiteral("2")});
    // The lit button pressed again selects its level again (its picture is taken anew).
    button(QStringLiteral("Option4(2)"))->click();
    EXPECT_EQ(selected, (std::vector {BacklightLevel::On2, BacklightLevel::On2}));

    // Chosen elsewhere: the buttons follow.
    backlight.select(BacklightLevel::On1);
    EXPECT_EQ(checked(), QStringList {QStringLiteral("1")});
    backlight.reapply();
    EXPECT_EQ(checked(), QStringList {QStringLiteral("1")});

    // A console made while another level is lit shows that one.
    ConsoleWindow other(backlight, plugins);
    EXPECT_TRUE(other.findChild<QPushButton*>(QStringLiteral("Option4(1)"))->isChecked());
    EXPECT_FALSE(other.findChild<QPushButton*>(QStringLiteral("Option4(0)"))->isChecked());
}

} // namespace
