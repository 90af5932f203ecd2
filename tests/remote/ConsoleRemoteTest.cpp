// A phone's presses on a real console: each command reaches the console's own signal as a
// click does, and none gets through during a blocking wait.
#include "remote/ConsoleRemote.h"
#include "board/BacklightState.h"
#include "console/ConsoleWindow.h"
#include "console/RouteListButton.h"
#include "remote/RemoteControls.h"
#include "remote/RemoteMessage.h"
#include "tests/support/FakeWait.h"
#include "ticket/PluginCache.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Drives a real ConsoleWindow through ConsoleRemote and logs the signals that come out. SetUp
// enables the controls and connects each watched signal to a lambda that appends a short text to
// calls; a test then presses commands by name and compares the log. The same fixture shows presses
// being held back by a running wait or a disabled console. A last test, outside the fixture, opens
// RemoteControls with a module that does not exist.
class ConsoleRemoteTest : public ::testing::Test {
protected:
    BacklightState backlight;
    ticket::PluginCache plugins;
    // Members are built in the order declared, so backlight and plugins must stay above the
    // console, and the console above the phone that refers to it.
    ConsoleWindow console {backlight, plugins};
    remote::ConsoleRemote phone {console, *console.routeListButton()};
    QStringList calls;
    FakeWait wait;

    void SetUp() override
    {
        // Hands the console the fake wait, so a test can switch a blocking wait on and off through
        // wait.running without any time passing.
        console.respectWait(wait);
        console.enableSteppingControls();
        console.setAnnouncementFrameEnabled(true);
        console.setAnnouncementButtonsEnabled(true);
        QObject::connect(&console, &ConsoleWindow::keypadKeyPressed,
            [this](int key, const QString&, const QString&) { calls << QStringLiteral("key %1").arg(key); });
        QObject::connect(&console, &ConsoleWindow::routeSettingRequested,
            [this](const QString&, const QString&) { calls << QStringLiteral("reset"); });
        QObject::connect(&console, &ConsoleWindow::stepRequested, [this](StepDirection d) {
            calls << (d == StepDirection::Forward ? QStringLiteral("forward") : QStringLiteral("back"));
        });
        // The bool is written as a number, so switching the clearing on is logged as "clear 1".
        QObject::connect(&console, &ConsoleWindow::displayClearToggled,
            [this](bool on) { calls << QStringLiteral("clear %1").arg(on); });
        QObject::connect(
            &console, &ConsoleWindow::announceNextRequested, [this] { calls << QStringLiteral("next"); });
        QObject::connect(
            &console, &ConsoleWindow::announceBackRequested, [this] { calls << QStringLiteral("prev"); });
        QObject::connect(
            &console, &ConsoleWindow::announcementStopRequested, [this] { calls << QStringLiteral("stop"); });
        // Listens to the backlight state and not to the console, since that is where the chosen
        // level is announced.
        QObject::connect(&backlight, &BacklightState::selected,
            [this](BacklightLevel l) { calls << QStringLiteral("backlight %1").arg(static_cast<int>(l)); });
    }
};

struct Press {
    const char* command;
    const char* call;
};

// Pairs a command with the text SetUp logs for it. The digit keys carry their own number, and
// keyRoute and keySection follow as 10 and 11. A new row needs a signal connected in SetUp, or its
// log stays empty.
const Press kPresses[] = {
    {"key0", "key 0"},
    {"key3", "key 3"},
    {"key9", "key 9"},
    {"keyRoute", "key 10"},
    {"keySection", "key 11"},
    {"reset", "reset"},
    {"back", "back"},
    {"forward", "forward"},
    {"announceNext", "next"},
    {"announceBack", "prev"},
    {"announceStop", "stop"},
    {"clear", "clear 1"},
    {"backlight2", "backlight 2"},
};

} // namespace

TEST_F(ConsoleRemoteTest, EachCommandTakesTheConsolesOwnPath)
{
    for (const Press& p : kPresses) {
        calls.clear();
        EXPECT_TRUE(phone.press(QString::fromLatin1(p.command))) << p.command;
        // Comparing with a list of one entry also catches a press that fires twice or sets off a
        // second signal.
        EXPECT_EQ(calls, QStringList {QString::fromLatin1(p.call)}) << p.command;
        // This command toggles, so a second press switches it off again before the next row. The
        // text that press logs is dropped by the clear at the top of the loop.
        if (QLatin1String(p.command) == QLatin1String("clear")) phone.press(QStringLiteral("clear"));
    }
    calls.clear();
    EXPECT_TRUE(phone.press(QStringLiteral("lateNight")));
    // No signal is logged for this command, so the console's state is checked instead.
    EXPECT_TRUE(console.lateNight());
}

TEST_F(ConsoleRemoteTest, EveryPageCommandButTheStopButtonIsAConsoleControl)
{
    // Goes through the full list of commands, so one added there without a console control fails
    // here.
    for (const QString& command : remote::commandNames()) {
        const bool console = remote::consoleControlName(command) != nullptr;
        EXPECT_EQ(console, command != QLatin1String("stopButton")) << qPrintable(command);
    }
    // Known as a command but without a console control, so press refuses it.
    EXPECT_FALSE(phone.press(QStringLiteral("stopButton")));
    EXPECT_FALSE(phone.press(QStringLiteral("Command4"))); // the options: not from a phone
    EXPECT_FALSE(phone.press(QString()));
}

TEST_F(ConsoleRemoteTest, NothingGetsThroughDuringABlockingWait)
{
    wait.running = true;
    for (const Press& p : kPresses)
        phone.press(QString::fromLatin1(p.command));
    // The log is what counts here; the return values of the presses above are left unchecked.
    EXPECT_TRUE(calls.isEmpty()) << qPrintable(calls.join(u','));
    wait.running = false;
    phone.press(QStringLiteral("forward"));
    // Exactly one entry also shows that the presses made during the wait were dropped, not kept
    // and replayed after it.
    EXPECT_EQ(calls, QStringList {QStringLiteral("forward")});
}

TEST_F(ConsoleRemoteTest, NothingGetsThroughWhileTheConsoleIsDisabled)
{
    // Disabling the window is enough to block both ways in, the presses and the choice of a route.
    console.setEnabled(false);
    EXPECT_FALSE(phone.press(QStringLiteral("forward")));
    EXPECT_FALSE(phone.pickRoute(0));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ConsoleRemoteTest, AnEmptyFolderHasNoRouteToPick)
{
    // The folder is supplied by a function, so the test can point the list at a path with nothing
    // to read.
    console.routeListButton()->setFolderSource([] { return QStringLiteral("/nonexistent/fareboard-fares"); });
    EXPECT_TRUE(phone.routes().isEmpty());
    EXPECT_FALSE(phone.pickRoute(0));
    // A negative index is refused as well as one past the end of the empty list.
    EXPECT_FALSE(phone.pickRoute(-1));
    EXPECT_TRUE(calls.isEmpty());
}

namespace {

// Ports nothing is asked of: the module is never loaded.
struct NoPorts final : remote::IRemotePorts {
    bool press(const QString&) override { return false; }
    QStringList routes() override { return {}; }
    bool pickRoute(int) override { return false; }
    void pressStopButton() override { }
    QWidget* board() override { return nullptr; }
    QImage boardPicture(QSize) override { return {}; }
    void phonesConnected(int) override { }
};

} // namespace

TEST(RemoteControls, AMissingModuleIsSaidInJapanese)
{
    QWidget board;
    NoPorts ports;
    // A module name that cannot be found makes open fail at loading, before the ports matter.
    remote::RemoteControls controls(board, ports, QStringLiteral("fareboard-remote-not-there"));
    EXPECT_EQ(controls.openAction()->text(), QStringLiteral("スマートフォンで操作…"));
    QString why;
    EXPECT_FALSE(controls.open(&why));
    // Just the Japanese opening is compared; the reason after the colon is left open.
    EXPECT_TRUE(why.startsWith(QStringLiteral("スマートフォンで操作する部品を使えません: ")))
        << qPrintable(why);
    controls.stop(); // nothing started: nothing to stop
}
