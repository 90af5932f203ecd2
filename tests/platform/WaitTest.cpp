// The real blocking wait with an operator's input arriving during it: the input has no effect,
// neither during the wait nor afterwards, while timers keep running.
#include "platform/Wait.h"
#include "platform/UserInputDiscarder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A shown, focused button counting its clicks, with a key shortcut.
class WaitInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_button.setText(QStringLiteral("データ送り"));
        m_button.setShortcut(QKeySequence(Qt::Key_PageDown));
        m_button.resize(160, 40);
        QObject::connect(&m_button, &QPushButton::clicked, [this] { ++m_clicks; });
        m_button.show();
        QApplication::setActiveWindow(&m_button);
        m_button.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_button));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_button));
    }

    // Sleeps ms with action run from a timer 30 ms into the wait, then processes whatever
    // is still pending as the main loop would.
    void sleepWith(const std::function<void()>& action, int ms = 300)
    {
        EventLoopWait wait;
        QTimer::singleShot(30, &m_button, action);
        wait.sleep(ms);
        EXPECT_EQ(m_clicks, 0) << "during the wait";
        // Long enough for a delayed click (a shortcut's) to come through if it had got in.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents);
            QTest::qWait(50);
        }
    }

    QPushButton m_button;
    int m_clicks = 0;
};

struct InjectedInput {
    const char* name;
    std::function<void(QPushButton&)> inject;
};

class WaitDiscardsInput : public WaitInputTest, public ::testing::WithParamInterface<int> { };

const std::vector<InjectedInput>& injectedInputs()
{
    static const std::vector<InjectedInput> inputs = {
        {"sent mouse click", [](QPushButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }},
        {"mouse click through the window",
            [](QPushButton& b) {
                QTest::mouseClick(b.windowHandle(), Qt::LeftButton, {}, b.rect().center());
            }},
        {"double click",
            [](QPushButton& b) {
                QTest::mouseClick(&b, Qt::LeftButton);
                QTest::mouseDClick(&b, Qt::LeftButton);
                QTest::mouseRelease(&b, Qt::LeftButton);
            }},
        {"posted mouse press and release",
            [](QPushButton& b) {
                const QPointF at = b.rect().center();
                const QPointF global = b.mapToGlobal(at);
                QCoreApplication::postEvent(&b,
                    new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier));
                QCoreApplication::postEvent(&b,
                    new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier));
            }},
        {"space key", [](QPushButton& b) { QTest::keyClick(&b, Qt::Key_Space); }},
        {"posted space key",
            [](QPushButton& b) {
                QCoreApplication::postEvent(
                    &b, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
                QCoreApplication::postEvent(&b,
                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
            }},
        {"shortcut key", [](QPushButton& b) { QTest::keyClick(&b, Qt::Key_PageDown); }},
        {"shortcut key through the window",
            [](QPushButton& b) { QTest::keyClick(b.windowHandle(), Qt::Key_PageDown); }},
    };
    return inputs;
}

TEST_P(WaitDiscardsInput, TheSameInputClicksTheButtonOutsideAWait)
{
    // Each injected input does reach the button when no wait runs, so the check below means
    // something.
    const InjectedInput& input = injectedInputs().at(size_t(GetParam()));
    SCOPED_TRACE(input.name);
    input.inject(m_button);
    // A shortcut presses the button and clicks it 100 ms later.
    QTest::qWait(250);
    EXPECT_GE(m_clicks, 1);
}

TEST_P(WaitDiscardsInput, InputDuringTheWaitNeverReachesTheButton)
{
    const InjectedInput& input = injectedInputs().at(size_t(GetParam()));
    SCOPED_TRACE(input.name);
    sleepWith([this, &input] { input.inject(m_button); });
    EXPECT_EQ(m_clicks, 0) << "after the wait";
    EXPECT_FALSE(m_button.isDown());
    // The button still answers the next click once the wait is over.
    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WaitDiscardsInput, ::testing::Range(0, int(injectedInputs().size())),
    [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_F(WaitInputTest, InputQueuedBeforeASleepOfZeroIsDiscardedToo)
{
    EventLoopWait wait;
    QCoreApplication::postEvent(
        &m_button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    QCoreApplication::postEvent(
        &m_button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    wait.sleep(0);
    QApplication::processEvents();
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(WaitInputTest, TimersRunAndTheWaitLastsAsAsked)
{
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    EventLoopWait wait;
    QElapsedTimer elapsed;
    elapsed.start();
    wait.sleep(200);
    EXPECT_GE(elapsed.elapsed(), 195);
    EXPECT_GE(ticks, 5);
}

TEST_F(WaitInputTest, NestedWaitsLeaveNoFilterBehind)
{
    EventLoopWait wait;
    QTimer::singleShot(10, &m_button, [&wait] { wait.sleep(30); });
    wait.sleep(80);
    QTest::mouseClick(&m_button, Qt::LeftButton);
    EXPECT_EQ(m_clicks, 1);
}

// What runs inside a wait without being input (a timer here, an accessibility action in the
// program) sees the wait running, through nested waits and inside processEvents; afterwards it
// is not.
TEST_F(WaitInputTest, ReportsRunningOnlyWhileASleepOrAnEventsPassRuns)
{
    EventLoopWait wait;
    EXPECT_FALSE(wait.isRunning());
    std::vector<bool> seen;
    QTimer::singleShot(10, &m_button, [&] {
        seen.push_back(wait.isRunning());
        wait.sleep(20);
        seen.push_back(wait.isRunning()); // the outer sleep still runs
    });
    wait.sleep(80);
    EXPECT_FALSE(wait.isRunning());
    QTimer::singleShot(0, &m_button, [&] { seen.push_back(wait.isRunning()); });
    wait.processEvents();
    EXPECT_FALSE(wait.isRunning());
    EXPECT_EQ(seen, (std::vector<bool> {true, true, true}));
}

TEST(UserInputDiscarder, TellsInputFromDrawingAndTiming)
{
    EXPECT_TRUE(UserInputDiscarder::isUserInput(QEvent(QEvent::MouseButtonPress)));
    EXPECT_TRUE(UserInputDiscarder::isUserInput(QEvent(QEvent::KeyPress)));
    EXPECT_TRUE(UserInputDiscarder::isUserInput(QEvent(QEvent::Shortcut)));
    EXPECT_TRUE(UserInputDiscarder::isUserInput(QEvent(QEvent::Wheel)));
    EXPECT_TRUE(UserInputDiscarder::isUserInput(QEvent(QEvent::TouchBegin)));
    EXPECT_FALSE(UserInputDiscarder::isUserInput(QEvent(QEvent::Paint)));
    EXPECT_FALSE(UserInputDiscarder::isUserInput(QEvent(QEvent::Timer)));
    EXPECT_FALSE(UserInputDiscarder::isUserInput(QEvent(QEvent::UpdateRequest)));
    EXPECT_FALSE(UserInputDiscarder::isUserInput(QEvent(QEvent::MetaCall)));
}

} // namespace
