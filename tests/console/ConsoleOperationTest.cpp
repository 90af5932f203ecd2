// The console worked without a mouse: every button gives the same outcome by click, space key,
// accessibility action and its program key; during a blocking wait none of them acts and the
// checkable buttons keep showing what the program does; Tab, focus and the sliders' keys; what
// assistive technology hears (descriptions and shown values).
#include "board/BacklightState.h"
#include "console/ConsoleKeys.h"
#include "console/ConsoleWindow.h"
#include "console/SwitchableFrame.h"
#include "platform/ProgramInfo.h"
#include "tests/support/FakeWait.h"
#include "ticket/PluginCache.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A real console window is driven the way a user, a keyboard or assistive technology would drive
// it, and its outcome is read as text. Console logs the window's signals into calls and sums up
// the visible state in state(), while work() carries out one input on one named control. The
// parameterised test compares a button's click with its other ways of working; the tests after it
// cover the blocking wait, the keys and focus, and the accessible texts and values. Input goes to
// the active window, so the consoles are made one after another and each waits for activation
// before it is used.
enum class Way { Click, SpaceKey, AccessibleAction, ProgramKey };

// The text goes into failure traces and, with its spaces replaced, into the names of the
// parameterised tests, so two ways must not share one.
const char* wayName(Way w)
{
    switch (w) {
    case Way::Click:
        return "click";
    case Way::SpaceKey:
        return "space";
    case Way::AccessibleAction:
        return "accessible action";
    case Way::ProgramKey:
        return "program key";
    }
    return "?";
}

// One console, shown and active, recording what it asks for and what it shows afterwards.
struct Console {
    // The window is built from references to backlight and plugins, so both stand before it:
    // members are made in this order and destroyed in reverse.
    BacklightState backlight;
    ticket::PluginCache plugins;
    ConsoleWindow window {backlight, plugins};
    QStringList calls;

    Console()
    {
        // Each connection below keeps its own copy of this lambda, but all copies write to the
        // calls of this one Console.
        auto log = [this](const QString& s) { calls << s; };
        QObject::connect(&window, &ConsoleWindow::routeSettingRequested,
            [log](const QString& r, const QString& s) { log(QStringLiteral("route %1/%2").arg(r, s)); });
        // Plays the program's part for the keypad: the key is appended to the route digits and
        // shown again. That is why 4 followed by Enter later asks for "route 4/".
        QObject::connect(
            &window, &ConsoleWindow::keypadKeyPressed, [this, log](int key, QString r, QString s) {
                log(QStringLiteral("key %1").arg(key));
                window.showKeypadEntry(r + QString::number(key), s);
            });
        QObject::connect(&window, &ConsoleWindow::entryListPicked,
            [log](bool route) { log(QStringLiteral("list %1").arg(route ? 1 : 0)); });
        QObject::connect(&window, &ConsoleWindow::stepRequested, [log](StepDirection d) {
            log(QStringLiteral("step %1").arg(d == StepDirection::Forward ? 1 : 0));
        });
        QObject::connect(&window, &ConsoleWindow::displayClearToggled,
            [log](bool c) { log(QStringLiteral("displayClear %1").arg(c ? 1 : 0)); });
        QObject::connect(
            &window, &ConsoleWindow::announceNextRequested, [log] { log(QStringLiteral("announce next")); });
        QObject::connect(
            &window, &ConsoleWindow::announceBackRequested, [log] { log(QStringLiteral("announce back")); });
        QObject::connect(&window, &ConsoleWindow::announcementStopRequested,
            [log] { log(QStringLiteral("stop announcement")); });
        QObject::connect(&window, &ConsoleWindow::voiceSettingsRequested,
            [log] { log(QStringLiteral("voice settings")); });
        QObject::connect(&window, &ConsoleWindow::scrollChanged,
            [log](int speed, int pause) { log(QStringLiteral("scroll %1 %2").arg(speed).arg(pause)); });
        QObject::connect(
            &window, &ConsoleWindow::optionsRequested, [log] { log(QStringLiteral("options")); });
        QObject::connect(
            &window, &ConsoleWindow::versionRequested, [log] { log(QStringLiteral("version")); });
        QObject::connect(&window, &ConsoleWindow::closeRequested, [log] { log(QStringLiteral("close")); });
        QObject::connect(&backlight, &BacklightState::selected,
            [log](BacklightLevel l) { log(QStringLiteral("backlight %1").arg(static_cast<int>(l))); });

        // Stepping and announcement controls are enabled up front, since a disabled button would
        // ignore the click that the other ways are measured against.
        window.enableSteppingControls();
        window.setAnnouncementFrameEnabled(true);
        window.setAnnouncementButtonsEnabled(true);
        window.show();
        // Shortcuts and focus need an active window. Without the wait the first keys could arrive
        // before the window system has activated it.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // A missing control is recorded as a failure but still returned as null, because ASSERT cannot
    // be used in a function that returns a value. Callers that go on to use the pointer rely on
    // the name being right.
    template <class T = QWidget> T* find(const QString& name)
    {
        T* w = window.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // What the console shows of the program's state.
    QString state()
    {
        // Everything is joined into one line, such as "Check1=0 Check4=1 ...", so a single
        // comparison covers all of it and a failure prints both sides. The checked flags appear as
        // 0 or 1, which the expected texts in kButtons depend on.
        QStringList s;
        for (const char* name : {"Check1", "Check4", "Option4(0)", "Option4(1)", "Option4(2)"})
            s << QStringLiteral("%1=%2")
                     .arg(QLatin1String(name))
                     .arg(find<QAbstractButton>(QLatin1String(name))->isChecked());
        s << QStringLiteral("Check2=%1").arg(find<QAbstractButton>(QStringLiteral("Check2"))->isChecked());
        s << QStringLiteral("late=%1 width=%2 level=%3 frameBack=%4 speed=%5")
                 .arg(window.lateNight())
                 .arg(window.width())
                 .arg(static_cast<int>(backlight.level()))
                 .arg(window.hiddenFrame())
                 .arg(window.scrollSliderValue(ConsoleWindow::SpeedSlider));
        return s.join(QLatin1Char(' '));
    }

    // The program's key of a button, from the tool tip's "（キー: X）".
    static QKeySequence keyOf(const QString& name)
    {
        // Page and arrow keys are matched by their displayed names; any other name is handed to
        // QKeySequence as it stands and so must be in a notation it can parse.
        for (const consolekeys::ControlHelp& h : consolekeys::controlHelp()) {
            if (h.name != name || h.keyName.isEmpty()) continue;
            if (h.keyName == QLatin1String("Page Down")) return QKeySequence(Qt::Key_PageDown);
            if (h.keyName == QLatin1String("Page Up")) return QKeySequence(Qt::Key_PageUp);
            if (h.keyName == QStringLiteral("→")) return QKeySequence(Qt::Key_Right);
            if (h.keyName == QStringLiteral("←")) return QKeySequence(Qt::Key_Left);
            return QKeySequence(h.keyName);
        }
        // An empty sequence means the control has no key of its own. work() then returns false and
        // wayCases() leaves the case out.
        return {};
    }

    // Works the control named name the given way; false when that way does not exist for it.
    bool work(const QString& name, Way way)
    {
        auto* w = find<QWidget>(name);
        if (w == nullptr) return false;
        switch (way) {
        case Way::Click:
            // A list's items are drawn and clicked in its viewport, and visualItemRect() is in
            // viewport coordinates. Row 3 is the fourth item, so the list must hold at least four.
            if (auto* list = qobject_cast<QListWidget*>(w))
                QTest::mouseClick(
                    list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
            else
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            break;
        case Way::SpaceKey:
            // Space is a press for buttons alone; for a list or a frame this way counts as not
            // existing.
            if (qobject_cast<QAbstractButton*>(w) == nullptr) return false;
            w->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w, Qt::Key_Space);
            break;
        case Way::AccessibleAction: {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
            // An interface without actions is no failure here: the caller learns from false that
            // this way does not exist and decides whether that matters.
            if (actions == nullptr || actions->actionNames().isEmpty()) return false;
            // The first action is the control's own (Press or Toggle); focus comes after.
            actions->doAction(actions->actionNames().first());
            break;
        }
        case Way::ProgramKey: {
            const QKeySequence key = keyOf(name);
            if (key.isEmpty()) return false;
            // Sent to the window and not to the button, so the key has to find its control through
            // the console's own key handling.
            QTest::keySequence(&window, key);
            break;
        }
        }
        // A press through the accessibility action clicks after a short animation; a refused
        // toggle is set back on the next pass of the event loop.
        QTest::qWait(way == Way::AccessibleAction ? 180 : 10);
        QCoreApplication::processEvents();
        return true;
    }
};

// The console's buttons with what a click on each one asks for.
struct ButtonCase {
    const char* name;
    const char* clickGives; // the signal, and for checkable ones the state part that changes
};

// clickGives is looked for inside the logged calls followed by state(). "options" is thus found
// among the calls, while "late=1" and "Check4=1" are found in the state. "route /" has nothing
// around the slash because no digits have been entered.
const ButtonCase kButtons[] = {
    {"CommandButton1(7)", "key 7"},
    {"CommandButton1(10)", "key 10"},
    {"CommandButton1(11)", "key 11"},
    {"Command1(1)", "route /"},
    {"Command2(0)", "step 0"},
    {"Command2(1)", "step 1"},
    {"Check1", "displayClear 1"},
    {"Check4", "Check4=1"},
    {"Option4(2)", "backlight 2"},
    {"cmdTapeNext", "announce next"},
    {"cmdTapeBack", "announce back"},
    {"cmdTapeStop", "stop announcement"},
    {"cmdTapeSet", "voice settings"},
    {"Command4", "options"},
    {"Command8", "version"},
    {"Check2", "late=1"},
};

struct WayCase {
    // Index into kButtons, used both to find the case and to build the test's name.
    int button;
    Way way;
};

// Each button with each way it can be worked besides the click: the space key and the
// accessibility action for all of them, the program key for those that have one.
std::vector<WayCase> wayCases()
{
    std::vector<WayCase> cases;
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        cases.push_back({i, Way::SpaceKey});
        cases.push_back({i, Way::AccessibleAction});
        // keyOf() is static, so listing the cases needs no console window.
        if (!Console::keyOf(QLatin1String(kButtons[i].name)).isEmpty()) cases.push_back({i, Way::ProgramKey});
    }
    return cases;
}

class EveryWay : public ::testing::TestWithParam<WayCase> { };

TEST_P(EveryWay, GivesTheSameOutcomeAsAClick)
{
    const ButtonCase& c = kButtons[GetParam().button];
    const Way way = GetParam().way;
    const QString name = QLatin1String(c.name);
    SCOPED_TRACE(std::string(c.name) + " by " + wayName(way));

    // One console at a time: two would share the program's keys.
    QString clickOutcome;
    {
        Console clicked;
        ASSERT_TRUE(clicked.work(name, Way::Click));
        // Calls first, then a space, then the state. Taken before the scope ends, because the
        // console is gone afterwards.
        clickOutcome = clicked.calls.join(QLatin1Char(',')) + QLatin1Char(' ') + clicked.state();
    }
    // The click itself does what the button is for.
    EXPECT_TRUE(clickOutcome.contains(QLatin1String(c.clickGives))) << clickOutcome.toStdString();

    Console other;
    // wayCases() lists ways the button is expected to have, so a false here is a failure and not a
    // skip.
    ASSERT_TRUE(other.work(name, way));
    // The whole text is compared, so an extra signal, a second one or a different state fails just
    // as a missing one does.
    EXPECT_EQ((other.calls.join(QLatin1Char(',')) + QLatin1Char(' ') + other.state()).toStdString(),
        clickOutcome.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, EveryWay, ::testing::ValuesIn(wayCases()), [](const ::testing::TestParamInfo<WayCase>& info) {
        std::string name = std::string(kButtons[info.param.button].name) + "_" + wayName(info.param.way);
        // GoogleTest accepts only letters, digits and underscores in these names:
        // "CommandButton1(7)" by space becomes "CommandButton1_7__space". The cast is needed
        // because isalnum is undefined for negative values.
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Every control and every way of working it while a blocking wait runs.
TEST(ConsoleDuringAWait, NothingActsAndTheCheckableButtonsShowWhatTheProgramDoes)
{
    Console c;
    FakeWait wait;
    c.window.respectWait(wait);
    // Taken before the wait starts; each refused input below must leave the console exactly like
    // this.
    const QString before = c.state();
    wait.running = true;
    QStringList names;
    for (const ButtonCase& b : kButtons)
        names << QLatin1String(b.name);
    names << QStringLiteral("Option4(0)") << QStringLiteral("Option4(1)") << QStringLiteral("Frame1(1)");
    // Counts the inputs really carried out, so that ways skipped as not existing cannot empty the
    // test unnoticed. The 19 names give at most 38 by click and space, so passing 50 also takes
    // accessibility actions or program keys.
    int worked = 0;
    for (const QString& name : names) {
        for (Way way : {Way::Click, Way::SpaceKey, Way::AccessibleAction, Way::ProgramKey}) {
            SCOPED_TRACE(name.toStdString() + " by " + wayName(way));
            if (!c.work(name, way)) continue;
            ++worked;
            // Checked after each single input, so the trace names the control and the way that got
            // through.
            EXPECT_EQ(c.calls, QStringList {});
            EXPECT_EQ(c.state().toStdString(), before.toStdString());
        }
    }
    EXPECT_GT(worked, 50);
    // The slider's value set from outside, a list's digit and the frame switch key.
    auto* speed = c.find<QScrollBar>(QStringLiteral("HScroll1(0)"));
    // Assistive technology sets a value without any mouse or key event, so the wait has to hold it
    // off separately. The slider must still stand at 1 below, not at 500.
    QAccessible::queryAccessibleInterface(speed)->valueInterface()->setCurrentValue(500);
    QTest::keySequence(&c.window, QKeySequence(QStringLiteral("+")));
    c.window.sendFrameToBack(ConsoleWindow::KeypadFrame); // the lists in front, as the program may
    c.calls.clear();
    c.work(QStringLiteral("List2(0)"), Way::Click);
    EXPECT_TRUE(c.find<QListWidget>(QStringLiteral("List2(0)"))->selectedItems().isEmpty());
    EXPECT_EQ(c.calls, QStringList {});
    EXPECT_EQ(c.window.scrollSliderValue(ConsoleWindow::SpeedSlider), 1);
    EXPECT_EQ(c.find<QLabel>(QStringLiteral("Label1(0)"))->text(), QStringLiteral("1"));

    // Once the wait is over the same input acts again.
    wait.running = false;
    // The lists are still in front from the step above, so this click lands on the list.
    c.work(QStringLiteral("List2(0)"), Way::Click);
    c.work(QStringLiteral("Check1"), Way::AccessibleAction);
    // Exactly two entries for two inputs: what was refused during the wait is dropped, not kept
    // and delivered late.
    EXPECT_EQ(c.calls, (QStringList {QStringLiteral("list 1"), QStringLiteral("displayClear 1")}));
}

TEST(ConsoleKeys, TheFrameSwitchWorksByKeyAndByItsAccessibleActionWithFocusFollowing)
{
    Console c;
    // The test starts from the keypad in front and the lists hidden; hiddenFrame() names the frame
    // at the back.
    ASSERT_EQ(c.window.hiddenFrame(), ConsoleWindow::ListFrame);
    c.find(QStringLiteral("CommandButton1(5)"))->setFocus();
    QTest::keySequence(&c.window, QKeySequence(QStringLiteral("+")));
    EXPECT_EQ(c.window.hiddenFrame(), ConsoleWindow::KeypadFrame);
    // The focused key has gone behind with its frame, so focus must move into the frame that came
    // forward.
    EXPECT_EQ(QApplication::focusWidget(), c.find(QStringLiteral("List2(0)")));
    c.work(QStringLiteral("Frame1(0)"), Way::AccessibleAction);
    EXPECT_EQ(c.window.hiddenFrame(), ConsoleWindow::ListFrame);
    // Focus lands on the keypad's first key in the Tab order, not on key 5, where it was before
    // the switch.
    EXPECT_EQ(QApplication::focusWidget(), c.find(QStringLiteral("CommandButton1(1)")));
    // Digit keys reach only the keypad in front.
    c.window.sendFrameToBack(ConsoleWindow::KeypadFrame);
    QTest::keyClick(&c.window, Qt::Key_4);
    EXPECT_EQ(c.calls, QStringList {});
    c.window.sendFrameToBack(ConsoleWindow::ListFrame);
    // The same digit from the number block, which carries the keypad modifier. Enter then asks for
    // the route with the digit that the slot in Console has shown.
    QTest::keyClick(&c.window, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(&c.window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(c.calls, (QStringList {QStringLiteral("key 4"), QStringLiteral("route 4/")}));
}

// The names of the controls Tab reaches, from the first key of the keypad once round.
QStringList tabChain(ConsoleWindow& window, QWidget* first)
{
    QStringList chain;
    first->setFocus(Qt::TabFocusReason);
    // The limit ends the walk if Tab never comes back to the first control, for instance when it
    // circles among others.
    for (int i = 0; i < 80; ++i) {
        QWidget* f = QApplication::focusWidget();
        // At i = 0 the focus is on the first control by design, so meeting it counts as a full
        // round from the second pass on.
        if (f == nullptr || (i > 0 && f == first)) break;
        chain << f->objectName();
        QTest::keyClick(f, Qt::Key_Tab);
    }
    Q_UNUSED(window);
    return chain;
}

TEST(ConsoleKeys, TabReachesEveryControlInOrderButNeverTheClosedDrawer)
{
    Console c;
    QWidget* first = c.find(QStringLiteral("CommandButton1(1)"));
    const QStringList closed = tabChain(c.window, first);
    // A selection in the required order, not the full chain: other controls may lie between two of
    // these.
    const QStringList expectedOrder {QStringLiteral("CommandButton1(1)"),
        QStringLiteral("CommandButton1(10)"), QStringLiteral("CommandButton1(0)"),
        QStringLiteral("Command1(1)"), QStringLiteral("Command2(0)"), QStringLiteral("Command2(1)"),
        QStringLiteral("Check1"), QStringLiteral("cmdTapeNext"), QStringLiteral("Command4"),
        QStringLiteral("Check4"), QStringLiteral("HScroll1(0)"), QStringLiteral("HScroll1(1)"),
        QStringLiteral("Check2")};
    // indexOf() gives -1 for a name that is missing, and -1 is not greater than -1, so even a
    // missing first name fails.
    qsizetype at = -1;
    for (const QString& name : expectedOrder) {
        const qsizetype i = closed.indexOf(name);
        EXPECT_GT(i, at) << name.toStdString() << " in " << closed.join(QLatin1Char(' ')).toStdString();
        // Keeps the furthest place reached. If a name is missing at 5, the next one is still
        // measured against 5 and not against -1.
        at = std::max(at, i);
    }
    EXPECT_FALSE(closed.contains(QStringLiteral("Combo1")));
    EXPECT_FALSE(closed.contains(QStringLiteral("List2(0)"))); // the lists are behind the keypad

    c.work(QStringLiteral("Check4"), Way::Click);
    // With the drawer open the same walk must pass through its company list, which shows that the
    // absence above came from the closed drawer.
    EXPECT_TRUE(tabChain(c.window, first).contains(QStringLiteral("Combo1")));
}

TEST(ConsoleKeys, AFocusedSliderTakesTheArrowKeysAndOtherwiseTheyAnnounce)
{
    Console c;
    auto* speed = c.find<QScrollBar>(QStringLiteral("HScroll1(0)"));
    // Well inside the range of 1 to 2000, so a step either way is not stopped at an end.
    c.window.setScrollSliderValue(ConsoleWindow::SpeedSlider, 100);
    speed->setFocus(Qt::TabFocusReason);
    c.calls.clear();
    QTest::keyClick(speed, Qt::Key_Left);
    // Left counts up and Right counts down on this slider: 100 goes to 101, and two presses of
    // Right bring it to 99.
    EXPECT_EQ(c.window.scrollSliderValue(ConsoleWindow::SpeedSlider), 101);
    QTest::keyClick(speed, Qt::Key_Right);
    QTest::keyClick(speed, Qt::Key_Right);
    EXPECT_EQ(c.window.scrollSliderValue(ConsoleWindow::SpeedSlider), 99);
    EXPECT_EQ(c.find<QLabel>(QStringLiteral("Label1(0)"))->text(), QStringLiteral("99"));
    EXPECT_FALSE(c.calls.contains(QStringLiteral("announce next")));
    // The drawer button has no use for arrow keys, so Right falls through to its meaning as a
    // program key.
    c.find(QStringLiteral("Check4"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(c.calls.contains(QStringLiteral("announce next")));
}

TEST(ConsoleAccessibility, SlidersReportAndTakeTheValueTheirLabelShows)
{
    Console c;
    // The slider's number is also the index in the object names: 0 gives HScroll1(0) and
    // Label1(0), the speed; 1 gives the pause.
    for (int i : {ConsoleWindow::SpeedSlider, ConsoleWindow::PauseSlider}) {
        SCOPED_TRACE(i);
        auto* bar = c.find<QScrollBar>(QStringLiteral("HScroll1(%1)").arg(i));
        auto* label = c.find<QLabel>(QStringLiteral("Label1(%1)").arg(i));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(iface->valueInterface(), nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name),
            i == 0 ? QStringLiteral("スクロール速度") : QStringLiteral("スクロール間隔"));
        // The number beside the slider is read as its value too.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Value), label->text());
        EXPECT_EQ(iface->valueInterface()->currentValue().toString(), label->text());
        EXPECT_EQ(iface->valueInterface()->minimumValue().toInt(), i == 0 ? 1 : 0);
        EXPECT_EQ(iface->valueInterface()->maximumValue().toInt(), i == 0 ? 2000 : 3000);
        // 1234 lies in both ranges (1 to 2000 and 0 to 3000), so it must arrive unchanged in the
        // slider, its label and its accessible value.
        iface->valueInterface()->setCurrentValue(1234);
        EXPECT_EQ(c.window.scrollSliderValue(i), 1234);
        EXPECT_EQ(label->text(), QStringLiteral("1234"));
        EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("1234"));
        iface->valueInterface()->setCurrentValue(99999); // held to the range
        EXPECT_EQ(iface->valueInterface()->currentValue().toInt(), i == 0 ? 2000 : 3000);
    }
}

TEST(ConsoleAccessibility, KeypadDisplaysTellTheDigitsEnteredUnderTheirNames)
{
    Console c;
    c.window.showKeypadEntry(QStringLiteral("123"), QStringLiteral("4"));
    const struct {
        const char* object;
        const char* name;
        const char* value;
    } displays[] = {{"Label2(0)", "入力した系統番号", "123"}, {"Label2(2)", "入力した区間番号", "4"}};
    for (const auto& [object, name, value] : displays) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.find(QLatin1String(object)));
        // The name stays fixed while the digits are given as the value, so a reader hears which
        // number it is and what has been entered.
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_EQ(iface->text(QAccessible::Value), QLatin1String(value));
        EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
    }
}

TEST(ConsoleAccessibility, EveryControlTellsItsMeaningAndEveryKeyIsInItsToolTip)
{
    Console c;
    for (const consolekeys::ControlHelp& h : consolekeys::controlHelp()) {
        SCOPED_TRACE(h.name.toStdString());
        QWidget* w = c.find(h.name);
        ASSERT_NE(w, nullptr);
        // The description may go on after the meaning, hence startsWith and not equality.
        EXPECT_TRUE(w->accessibleDescription().startsWith(h.meaning));
        EXPECT_FALSE(w->accessibleName().isEmpty());
        // The key is looked for in the tool tips of buttons alone; frames, lists and sliders in
        // the table are checked for their description and name.
        if (!h.keyName.isEmpty() && qobject_cast<QAbstractButton*>(w)) {
            EXPECT_TRUE(w->toolTip().contains(QStringLiteral("キー: ") + h.keyName))
                << w->toolTip().toStdString();
        }
    }
    // The drawer button keeps its own tool tip, which follows its state.
    EXPECT_EQ(c.find(QStringLiteral("Check4"))->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

TEST(ConsoleKeys, TheCompanyListAndItsPopUpKeepTheirKeys)
{
    Console c;
    c.work(QStringLiteral("Check4"), Way::Click);
    auto* companies = c.find<QComboBox>(QStringLiteral("Combo1"));
    // The first item added to an empty drop-down becomes the current one, so the list starts at
    // index 0 and Down has one place to go.
    companies->addItems({QStringLiteral("みずたま鉄道バス"), QStringLiteral("さくら交通")});
    companies->setFocus(Qt::TabFocusReason);
    companies->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    c.calls.clear();
    QTest::keyClick(companies->view(), Qt::Key_Down);
    QTest::keyClick(companies->view(), Qt::Key_Return);
    // Return picks the company in the pop-up and must not also reach the console, where it would
    // ask for "route /".
    EXPECT_EQ(c.calls, QStringList {});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(c.window.companyIndex(), 1);
    // Closed: Enter is the reset again.
    QWidget* drawerButton = c.find(QStringLiteral("Check4"));
    // Focus has to leave the company list first, since a focused list keeps keys for itself.
    drawerButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(drawerButton, Qt::Key_Return);
    EXPECT_EQ(c.calls, QStringList {QStringLiteral("route /")});
    // The focused list keeps its own keys: Page Up chooses its first company, no step.
    c.calls.clear();
    companies->setFocus(Qt::TabFocusReason);
    // The list goes from index 1 back to 0. Without its claim on the key, Page Up could act as a
    // program key of the console.
    QTest::keyClick(companies, Qt::Key_PageUp);
    EXPECT_EQ(c.window.companyIndex(), 0);
    EXPECT_EQ(c.calls, QStringList {});
}

TEST(ConsoleKeys, AFocusMarkStandsAroundTheFocusedControlAboveEverything)
{
    Console c;
    auto* mark = c.window.findChild<QWidget*>(QStringLiteral("focusMark"));
    ASSERT_NE(mark, nullptr);
    for (const char* name : {"CommandButton1(5)", "HScroll1(1)", "Check1"}) {
        SCOPED_TRACE(name);
        QWidget* w = c.find(QLatin1String(name));
        w->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
        EXPECT_TRUE(mark->isVisible());
        // Controls sit inside frames, so their position is mapped to the window, where the mark's
        // geometry is given too.
        const QRect control(w->mapTo(&c.window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(mark->geometry().contains(control));
        // The mark surrounds the control but stays close: it may not cover the control grown by 3
        // pixels on each side. A 40×30 control is measured against 46×36.
        EXPECT_FALSE(mark->geometry().contains(control.adjusted(-3, -3, 3, 3)));
        // Qt paints siblings in the order of children(), so the last one lies on top.
        EXPECT_EQ(c.window.children().last(), mark); // painted over the frames
    }
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    EXPECT_FALSE(mark->isVisible());
}

} // namespace

namespace {

// The accessible role and checked state of each named button, e.g. "RadioButton checked".
QString roleAndState(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (iface == nullptr) return QStringLiteral("none");
    // Any other role is shown as its number, so a failed comparison tells what the control
    // reported instead.
    const QString role = iface->role() == QAccessible::RadioButton ? QStringLiteral("RadioButton")
                                                                   : QString::number(iface->role());
    return role + (iface->state().checked ? QStringLiteral(" checked") : QString());
}

} // namespace

TEST(ConsoleKeys, TheBacklightChoicesAreARadioGroupWorkedByTheArrowKeys)
{
    Console c;
    // The place in this array is also the number of the backlight level, which lets one value in
    // the table check both the focus and the level.
    QWidget* choices[3] = {c.find(QStringLiteral("Option4(0)")), c.find(QStringLiteral("Option4(1)")),
        c.find(QStringLiteral("Option4(2)"))};
    choices[0]->setFocus(Qt::TabFocusReason);
    // The first arrow starts from choice 0, so the level has to be Off before the walk begins.
    ASSERT_EQ(c.backlight.level(), BacklightLevel::Off);
    // Each arrow from the choice in focus: the choice it reaches (and takes), wrapping at the ends.
    const struct {
        // Each row goes on from where the last one ended: 0, 1, 2, 0, 2, 1, 0. The third and
        // fourth presses are the ones that wrap.
        Qt::Key key;
        int reached;
    } steps[] = {
        {Qt::Key_Down, 1},
        {Qt::Key_Right, 2},
        {Qt::Key_Right, 0},
        {Qt::Key_Left, 2},
        {Qt::Key_Up, 1},
        {Qt::Key_Up, 0},
    };
    c.calls.clear();
    for (const auto& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
        // Sent to whatever holds the focus now, as the arrow before has moved it.
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(QApplication::focusWidget(), choices[s.reached]);
        EXPECT_EQ(static_cast<int>(c.backlight.level()), s.reached);
        // All three are looked at after each arrow, so a choice that stays checked beside the new
        // one is noticed.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(roleAndState(choices[i]),
                i == s.reached ? QStringLiteral("RadioButton checked") : QStringLiteral("RadioButton"));
        }
    }
    // The arrows stayed in the group: no announcement went forward or back.
    EXPECT_FALSE(c.calls.contains(QStringLiteral("announce next")));
    EXPECT_FALSE(c.calls.contains(QStringLiteral("announce back")));
    // Elsewhere they are the announcement keys still.
    c.find(QStringLiteral("Check1"))->setFocus(Qt::TabFocusReason);
    // From a control outside the group, Left must announce again, which shows that the arrows were
    // held back by the group and not switched off.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_TRUE(c.calls.contains(QStringLiteral("announce back")));
}
