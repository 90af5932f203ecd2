// The operator's hands on the real program, each test on a program of its own started from the
// first-run settings, with the real blocking wait, on a virtual display:
// - clicks, keys and accessibility actions that arrive during the lamp test or a synchronised
//   chime do nothing, then or later, and the sign, the fares and the ticket show the same row;
// - display clear, the drawer and the backlight do the same by space key, accessibility action
//   and click;
// - a whole trip by keyboard alone, with the board or the console in front.
#include "app/FareboardApp.h"
#include "audio/AudioOutput.h"
#include "board/BacklightState.h"
#include "board/DisplayBoardWindow.h"
#include "console/ConsoleWindow.h"
#include "digits/FareDigit.h"
#include "fare/FareFile.h"
#include "fare/RouteState.h"
#include "options/OptionsDialog.h"
#include "platform/ProgramInfo.h"
#include "platform/Translations.h"
#include "settings/OptionStore.h"
#include "stopname/StopNameSign.h"
#include "tests/support/PluginFixture.h"
#include "tests/support/SoundFixtures.h"
#include "ticket/TicketPluginSelection.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string_view>

namespace {

constexpr int kStops = 5;
constexpr int kChimeMs = 700;
const QString kNames[kStops] = {QStringLiteral("駅前"), QStringLiteral("市役所前"),
    QStringLiteral("中央公園"), QStringLiteral("大学病院"), QStringLiteral("車庫前")};

qint16 fixtureFare(int r, int k)
{
    return static_cast<qint16>(100 * r + 10 * k);
}

// Sound output that plays nothing but reports each sound as heard for kChimeMs, so that a
// synchronised chime holds the program in its wait for that long.
class TimedAudio final : public IAudioOutput {
public:
    void open(const QString&, Pcm) override { }
    void play(const QString& alias) override { m_started[alias].start(); }
    void stop(const QString& alias) override { m_started.erase(alias); }
    void close(const QString& alias) override { m_started.erase(alias); }
    qint64 remainingMs(const QString& alias) const override
    {
        const auto it = m_started.find(alias);
        return it == m_started.end() ? 0 : std::max<qint64>(0, kChimeMs - it->second.elapsed());
    }

private:
    std::map<QString, QElapsedTimer> m_started;
};

class Operator : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TimedAudio audio;
    PluginFiles plugins;
    std::unique_ptr<FareboardApp> app;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        std::vector<FareRow> rows(kStops);
        for (int r = 1; r <= kStops; ++r) {
            rows[r - 1].stopName = kNames[r - 1];
            rows[r - 1].ticketNumber = static_cast<qint16>(r);
            for (int k = 1; k <= 12; ++k)
                rows[r - 1].fares[k - 1] = fixtureFare(r, k);
        }
        QString error;
        ASSERT_TRUE(writeFareFile(QDir(dir.path()).filePath(QStringLiteral("12.hy3")), rows, &error))
            << error.toStdString();
        AppConfig config;
        config.settingsPath = QDir(dir.path()).filePath(QStringLiteral("first-run.in4")); // none yet
        config.endProgram = [] {};
        config.speech = false;
        config.audioOutput = &audio;
        app = std::make_unique<FareboardApp>(config);
        app->start();
        app->store().folders.fares = dir.path();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->displayWindow()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->console()));
        activate(&app->console());
    }
    void TearDown() override { app.reset(); }

    ConsoleWindow& console() { return app->console(); }
    DisplayBoardWindow& board() { return app->displayWindow(); }
    template <class T = QWidget> T* control(const QString& objectName)
    {
        T* w = console().findChild<T*>(objectName);
        EXPECT_NE(w, nullptr) << objectName.toStdString();
        return w;
    }
    static void activate(QWidget* window)
    {
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    static void settle(int ms = 150)
    {
        for (int i = 0; i < ms / 10; ++i)
            QTest::qWait(10);
    }
    // A key as the operator types it, to whichever window is in front.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target
            = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k, modifiers);
    }
    static void accessibleAction(QWidget* w, const QString& action)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(action);
    }
    // The whole screen into $FAREBOARD_SHOTS/name.png, when that is set.
    static void saveShot(const QString& name)
    {
        const QString out = qEnvironmentVariable("FAREBOARD_SHOTS");
        if (out.isEmpty()) return;
        QDir().mkpath(out);
        settle(100);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(out).filePath(name + QStringLiteral(".png")));
    }
    static QString value(QWidget* w)
    {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Value);
    }

    // The stepping chime, synchronised: the program waits for it before the fares change.
    void useSynchronisedChime()
    {
        const QString wave = fixtures::writeFile(
            dir.path(), QStringLiteral("chime.wav"), fixtures::makeWave(fixtures::WaveSpec {}));
        auto& stepping = app->store().sounds.stepping;
        stepping.fixed = wave;
        stepping.playback = OptionValues::Playback::Synchronous;
    }
    // A ticket that prints the stop's name and ticket number, switched on in the preview.
    void useTicket()
    {
        const QString plugin = plugins.write(QStringLiteral("row.4RI"),
            pluginJson({},
                "[{\"kind\":\"text\",\"x\":2,\"y\":2,\"w\":96,\"h\":20,\"text\":\"{stop}\",\"size\":11},"
                "{\"kind\":\"numeral\",\"x\":10,\"y\":30,\"w\":80,\"h\":80,\"text\":\"{ticket}\"}]"));
        app->ticketPlugin().select(plugin);
        app->store().ticketPreview.pluginPath = plugin;
        app->store().ticketPreview.enabled = OptionValues::Check::Checked;
    }

    // What the board and the console show of the row, and whether they agree on it.
    struct Shown {
        int row = 0; // the program's row
        QString sign;
        std::vector<QString> fares;
        QImage ticket;
    };
    Shown shown()
    {
        Shown s;
        s.row = app->route().rowIndex + 1;
        s.sign = value(board().stopNameSign());
        for (int k = 1; k <= 12; ++k)
            s.fares.push_back(value(board().fareDigit(k)));
        s.ticket = console().previewImage().convertToFormat(QImage::Format_RGB32);
        return s;
    }
    void expectRow(int row, const QImage& ticket)
    {
        const Shown s = shown();
        EXPECT_EQ(s.row, row);
        EXPECT_EQ(s.sign, kNames[row - 1]);
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(s.fares[k - 1].toInt(), fixtureFare(row, k)) << "slot " << k;
        if (!ticket.isNull()) {
            EXPECT_TRUE(s.ticket == ticket) << "the ticket shows another row";
        }
    }

    // The console's state that no input during a wait may change.
    QString consoleState()
    {
        QStringList s;
        for (const char* name : {"Check1", "Check4", "Option4(0)", "Option4(1)", "Option4(2)", "Check2"})
            s << QStringLiteral("%1=%2")
                     .arg(QLatin1String(name))
                     .arg(control<QAbstractButton>(QLatin1String(name))->isChecked());
        s << QStringLiteral("level=%1 back=%2 speed=%3 width=%4 late=%5")
                 .arg(static_cast<int>(app->backlight().level()))
                 .arg(console().hiddenFrame())
                 .arg(console().scrollSliderValue(ConsoleWindow::SpeedSlider))
                 .arg(console().width())
                 .arg(console().lateNight());
        return s.join(QLatin1Char(' '));
    }

    // Everything an operator can do to the console and the board, in every way, at once.
    void injectEverything()
    {
        auto* forward = control<QAbstractButton>(QStringLiteral("Command2(1)"));
        auto* clear = control<QAbstractButton>(QStringLiteral("Check1"));
        QTest::mouseClick(forward, Qt::LeftButton);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTest::mouseClick(control(QStringLiteral("CommandButton1(5)")), Qt::LeftButton);
        QTest::mouseClick(control(QStringLiteral("Command1(1)")), Qt::LeftButton);
        forward->setFocus();
        QTest::keyClick(forward, Qt::Key_Space);
        for (QWidget* window : {static_cast<QWidget*>(&board()), static_cast<QWidget*>(&console())}) {
            activate(window);
            for (Qt::Key k :
                {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_5, Qt::Key_Plus, Qt::Key_Enter})
                QTest::keyClick(window, k);
        }
        const QString press = QAccessibleActionInterface::pressAction();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        accessibleAction(forward, press);
        accessibleAction(control(QStringLiteral("Command2(0)")), press);
        accessibleAction(control(QStringLiteral("Command1(1)")), press);
        accessibleAction(control(QStringLiteral("CommandButton1(3)")), press);
        accessibleAction(clear, toggle);
        accessibleAction(control(QStringLiteral("Check4")), toggle);
        accessibleAction(control(QStringLiteral("Option4(2)")), toggle);
        accessibleAction(control(QStringLiteral("Check2")), toggle);
        accessibleAction(control(QStringLiteral("Frame1(1)")), press);
        QAccessible::queryAccessibleInterface(control(QStringLiteral("HScroll1(0)")))
            ->valueInterface()
            ->setCurrentValue(777);
    }

    void enterRoute12OnTheKeypad()
    {
        for (const char* name : {"CommandButton1(10)", "CommandButton1(1)", "CommandButton1(2)",
                 "CommandButton1(11)", "CommandButton1(1)"})
            QTest::mouseClick(control(QLatin1String(name)), Qt::LeftButton);
    }
};

TEST_F(Operator, InputDuringTheLampTestAndASynchronisedChimeHasNoEffectThenOrLater)
{
    useSynchronisedChime();
    useTicket();
    enterRoute12OnTheKeypad();
    QTest::mouseClick(control(QStringLiteral("Command1(1)")), Qt::LeftButton);
    settle();
    ASSERT_EQ(app->route().rowIndex, 0);
    const QImage ticket1 = shown().ticket;
    QTest::mouseClick(control(QStringLiteral("Command2(1)")), Qt::LeftButton);
    settle();
    const QImage ticket2 = shown().ticket;
    ASSERT_FALSE(ticket1 == ticket2) << "the fixture's ticket must tell the rows apart";
    QTest::mouseClick(control(QStringLiteral("Command2(0)")), Qt::LeftButton);
    settle();
    expectRow(1, ticket1);
    const QString before = consoleState();

    // The lamp test of a second route setting: every control can be used.
    int injected = 0;
    QTimer::singleShot(600, [&] {
        injectEverything();
        ++injected;
    });
    QTimer::singleShot(1800, [&] {
        injectEverything();
        ++injected;
    });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(control(QStringLiteral("Command1(1)")), Qt::LeftButton);
    EXPECT_GE(t.elapsed(), 2900);
    EXPECT_EQ(injected, 2);
    expectRow(1, ticket1);
    settle(400); // nothing held back comes through later
    expectRow(1, ticket1);
    EXPECT_EQ(consoleState().toStdString(), before.toStdString());
    EXPECT_EQ(control<QLabel>(QStringLiteral("Label2(0)"))->text(), QStringLiteral("12"));

    // A synchronised chime: the fares and the sign change only after it, and only once.
    activate(&console());
    QTimer::singleShot(kChimeMs / 3, [&] {
        injectEverything();
        ++injected;
    });
    t.restart();
    QTest::mouseClick(control(QStringLiteral("Command2(1)")), Qt::LeftButton);
    EXPECT_GE(t.elapsed(), kChimeMs - 50);
    EXPECT_EQ(injected, 3);
    expectRow(2, ticket2);
    settle(400);
    expectRow(2, ticket2);
    EXPECT_EQ(consoleState().toStdString(), before.toStdString());

    // Outside a wait the same input acts again.
    activate(&console());
    key(Qt::Key_PageDown);
    settle(kChimeMs + 200);
    EXPECT_EQ(app->route().rowIndex, 2);
}

// Display clear darkens the board, the drawer opens, the backlight switches: by click, by the
// space key on the focused button and by the accessibility action, each time the same.
TEST_F(Operator, ConsoleControlsActOnTheProgramTheSameByKeyAccessibleActionAndClick)
{
    enterRoute12OnTheKeypad();
    QTest::mouseClick(control(QStringLiteral("Command1(1)")), Qt::LeftButton);
    settle();
    expectRow(1, {});
    enum class Way { Click, Space, Action };
    for (Way way : {Way::Click, Way::Space, Way::Action}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto work = [&](const QString& name) {
            auto* b = control<QAbstractButton>(name);
            if (way == Way::Click) {
                QTest::mouseClick(b, Qt::LeftButton);
            } else if (way == Way::Space) {
                activate(&console());
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, Qt::Key_Space);
            } else {
                accessibleAction(b, QAccessibleActionInterface::toggleAction());
            }
            settle();
        };
        work(QStringLiteral("Check1"));
        EXPECT_TRUE(control<QAbstractButton>(QStringLiteral("Check1"))->isChecked());
        EXPECT_EQ(value(board().stopNameSign()), QString());
        EXPECT_EQ(value(board().fareDigit(1)), QString());
        work(QStringLiteral("Check1"));
        EXPECT_FALSE(control<QAbstractButton>(QStringLiteral("Check1"))->isChecked());
        expectRow(1, {});

        work(QStringLiteral("Check4"));
        EXPECT_EQ(console().width(), twipsToPx(ConsoleWindow::kWideTwips));
        EXPECT_TRUE(control(QStringLiteral("Combo1"))->isVisible());
        work(QStringLiteral("Check4"));
        EXPECT_EQ(console().width(), twipsToPx(ConsoleWindow::kNarrowTwips));
        EXPECT_FALSE(control(QStringLiteral("Combo1"))->isVisible());

        work(QStringLiteral("Option4(2)"));
        EXPECT_EQ(app->backlight().level(), BacklightLevel::On2);
        work(QStringLiteral("Option4(0)"));
        EXPECT_EQ(app->backlight().level(), BacklightLevel::Off);
        EXPECT_TRUE(control<QAbstractButton>(QStringLiteral("Option4(0)"))->isChecked());
        EXPECT_FALSE(control<QAbstractButton>(QStringLiteral("Option4(2)"))->isChecked());
    }
}

// From the first-run settings (the keypad in front) to the last stop and back, by keys alone,
// typed with the board in front and with the console in front.
TEST_F(Operator, AWholeTripByKeyboardAlone)
{
    ASSERT_EQ(console().hiddenFrame(), ConsoleWindow::ListFrame);
    control(QStringLiteral("CommandButton1(5)"))->setFocus(Qt::TabFocusReason);
    saveShot(QStringLiteral("keyboard-focus-key"));
    control(QStringLiteral("HScroll1(0)"))->setFocus(Qt::TabFocusReason);
    saveShot(QStringLiteral("keyboard-focus-slider"));
    activate(&board());
    for (Qt::Key k : {Qt::Key_Slash, Qt::Key_1, Qt::Key_2, Qt::Key_Asterisk})
        key(k, Qt::KeypadModifier);
    key(Qt::Key_1); // a main-keyboard digit
    EXPECT_EQ(value(control(QStringLiteral("Label2(0)"))), QStringLiteral("12"));
    EXPECT_EQ(value(control(QStringLiteral("Label2(2)"))), QStringLiteral("1"));
    QElapsedTimer t;
    t.start();
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_GE(t.elapsed(), 2900); // the lamp test
    settle();
    expectRow(1, {});

    for (int row = 2; row <= kStops; ++row) {
        key(Qt::Key_PageDown);
        settle(50);
        expectRow(row, {});
    }
    key(Qt::Key_PageDown); // the last stop stays
    expectRow(kStops, {});

    // The console in front: Tab to the display clear, space twice; then back one stop.
    activate(&console());
    control(QStringLiteral("Command2(1)"))->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control(QStringLiteral("Check1")));
    saveShot(QStringLiteral("keyboard-focus-display-clear"));
    key(Qt::Key_Space);
    EXPECT_EQ(value(board().stopNameSign()), QString());
    key(Qt::Key_Space);
    expectRow(kStops, {});
    key(Qt::Key_PageUp);
    settle(50);
    expectRow(kStops - 1, {});

    // The lists by key: switch, choose 1 and 2 with the arrow keys, section 3, reset.
    key(Qt::Key_Plus);
    EXPECT_EQ(console().hiddenFrame(), ConsoleWindow::KeypadFrame);
    const std::pair<const char*, int> digits[] = {{"List2(3)", 1}, {"List2(4)", 2}, {"List3(0)", 3}};
    for (const auto& [list, digit] : digits) {
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != control(QLatin1String(list)); ++tabs)
            key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control(QLatin1String(list)));
        if (std::string_view(list) == "List2(3)") saveShot(QStringLiteral("keyboard-focus-list"));
        key(Qt::Key_Home); // 0
        for (int i = 0; i < digit; ++i)
            key(Qt::Key_Down);
    }
    t.restart();
    key(Qt::Key_Return);
    EXPECT_GE(t.elapsed(), 2900);
    settle();
    EXPECT_EQ(app->route().routeNumber, QStringLiteral("12"));
    EXPECT_EQ(app->route().section, 3);
    EXPECT_EQ(app->route().rowIndex + 1, 3); // section 3 starts at the third stop
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "e2e_operator: no display; run it under xvfb-run -a (skipped)\n");
        return 77;
    }
    QApplication qapp(argc, argv);
    translations::installJapanese(qapp);
    QApplication::setQuitOnLastWindowClosed(false);
    FareboardApp::registerFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
