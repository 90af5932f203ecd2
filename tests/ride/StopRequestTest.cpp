// The stop button's request (press, second press, clear, out of use) and its call: the chime,
// then the line once the chime has ended, then the end, on fake time.
#include "ride/StopRequest.h"
#include "ride/StopCall.h"
#include "tests/support/FakeRideTimer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Takes StopRequest through tables of presses, clears and switches, and runs StopCall on a fake
// clock. StopCall asks its port for the chime, polls through the timer until the chime is quiet,
// then asks for the line and waits for that in the same way before it signals the end. FakeCall
// plays the port: it reads the same timer as the call, so the times in its log can be compared
// exactly.
TEST(StopRequest, APressLightsTheLampOnceUntilItIsClearedAndOnlyWhileTheButtonIsOn)
{
    // Each step: what is done, what press() answers (or -1 for no press), the lamp after.
    enum class Act { Press, Clear, On, Off };
    struct Step {
        Act act;
        int pressAnswer;
        bool lit;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // The lamp's signals in order, each only on a real change; pressed counts accepted presses
        // alone.
        QList<bool> changes;
        int pressed;
    };
    const Case cases[] = {
        {"off: a press does nothing", {{Act::Press, 0, false}}, {}, 0},
        {"on: a press lights it", {{Act::On, -1, false}, {Act::Press, 1, true}}, {true}, 1},
        {"a second press while lit does nothing",
            {{Act::On, -1, false}, {Act::Press, 1, true}, {Act::Press, 0, true}}, {true}, 1},
        {"the next step clears it and it can be pressed again",
            {{Act::On, -1, false}, {Act::Press, 1, true}, {Act::Clear, -1, false}, {Act::Press, 1, true}},
            {true, false, true}, 2},
        {"a clear while dark says nothing", {{Act::On, -1, false}, {Act::Clear, -1, false}}, {}, 0},
        {"turned off, a lit lamp goes out and presses are refused",
            {{Act::On, -1, false}, {Act::Press, 1, true}, {Act::Off, -1, false}, {Act::Press, 0, false}},
            {true, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new request for each case. It starts out of use, which is why the first case can be
        // refused without an Off step.
        StopRequest request;
        QList<bool> changes;
        int pressed = 0;
        QObject::connect(&request, &StopRequest::changed, [&](bool lit) { changes << lit; });
        QObject::connect(&request, &StopRequest::pressed, [&] { ++pressed; });
        for (const Step& s : c.steps) {
            switch (s.act) {
            case Act::Press:
                // The answer is compared only for a press; the -1 of the other steps is never
                // looked at.
                EXPECT_EQ(request.press(), s.pressAnswer == 1);
                break;
            case Act::Clear:
                request.clear();
                break;
            case Act::On:
            case Act::Off:
                request.setOn(s.act == Act::On);
                break;
            }
            EXPECT_EQ(request.isLit(), s.lit);
        }
        // Comparing the whole list also catches a signal sent without a change, such as one for a
        // clear while dark.
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(pressed, c.pressed);
    }
}

// The chime and the line, each heard for a while from the moment it is asked for.
class FakeCall final : public IStopCallPort {
public:
    explicit FakeCall(FakeRideTimer& timer)
        : m_timer(timer)
    {
    }
    void playChime() override
    {
        log << QStringLiteral("chime %1").arg(m_timer.nowMs());
        // With chimeMs at 0 this is the present moment, so the chime counts as over at once, as
        // when there is no chime file.
        chimeUntil = m_timer.nowMs() + chimeMs;
    }
    bool chimeHeard() const override { return m_timer.nowMs() < chimeUntil; }
    bool sayLine() override
    {
        // False tells the call that nothing will be heard, so it ends without a second wait; the
        // case with speech off would otherwise last longer.
        if (!speech) return false;
        log << QStringLiteral("line %1").arg(m_timer.nowMs());
        lineUntil = m_timer.nowMs() + lineMs;
        return true;
    }
    bool lineHeard() const override { return m_timer.nowMs() < lineUntil; }

    bool speech = true;
    qint64 chimeMs = 0;
    qint64 lineMs = 0;
    qint64 chimeUntil = 0;
    qint64 lineUntil = 0;
    QStringList log;

private:
    FakeRideTimer& m_timer;
};

TEST(StopCall, TheLineFollowsTheChimeAndTheEndFollowsTheLine)
{
    constexpr qint64 kSettle = StopCall::kSettleMs;
    // The first quiet poll already counts, so only kQuietPolls - 1 further intervals pass before a
    // sound is taken as over.
    constexpr qint64 kQuiet = StopCall::kPollMs * (StopCall::kQuietPolls - 1);
    struct Case {
        const char* what;
        bool speech;
        qint64 chimeMs;
        qint64 lineMs;
        QStringList log;
        // Each sound costs the settling time or its own length, whichever is longer, plus kQuiet.
        // For the long chime the first quiet poll falls on 1200, so the line starts at 1200 +
        // kQuiet; its 100 ms are over within the settling time, which adds kSettle + kQuiet. This
        // needs a poll at exactly 1200, so a changed kSettleMs or kPollMs can shift the expected
        // times.
        qint64 endedAt;
    };
    // A sound still heard at a poll is polled again every kPollMs; quiet twice in a row ends it.
    const Case cases[] = {
        {"short chime and line", true, 100, 200,
            {QStringLiteral("chime 0"), QStringLiteral("line %1").arg(kSettle + kQuiet)},
            2 * (kSettle + kQuiet)},
        {"long chime", true, 1200, 100,
            {QStringLiteral("chime 0"), QStringLiteral("line %1").arg(1200 + kQuiet)},
            1200 + kQuiet + kSettle + kQuiet},
        {"speech off: the chime alone", false, 1200, 5000, {QStringLiteral("chime 0")}, 1200 + kQuiet},
        {"no chime file: the line at once after settling", true, 0, 0,
            {QStringLiteral("chime 0"), QStringLiteral("line %1").arg(kSettle + kQuiet)},
            2 * (kSettle + kQuiet)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRideTimer timer;
        FakeCall port(timer);
        port.speech = c.speech;
        port.chimeMs = c.chimeMs;
        port.lineMs = c.lineMs;
        StopCall call(port, timer);
        // Stays -1 if the end is never signalled, which no case expects.
        qint64 endedAt = -1;
        int started = 0;
        // Connected before start, so that a signal sent from within it is counted.
        QObject::connect(&call, &StopCall::started, [&] { ++started; });
        QObject::connect(&call, &StopCall::ended, [&] { endedAt = timer.nowMs(); });
        call.start();
        EXPECT_TRUE(call.isRunning());
        timer.advanceTo(100000, call);
        EXPECT_EQ(port.log, c.log);
        EXPECT_EQ(endedAt, c.endedAt);
        EXPECT_EQ(started, 1);
        EXPECT_FALSE(call.isRunning());
        // A timer left armed would wake a call that has already ended.
        EXPECT_FALSE(timer.armed);
    }
}

TEST(StopCall, ASoundThatNeverEndsHoldsTheCallNoLongerThanItsBound)
{
    FakeRideTimer timer;
    FakeCall port(timer);
    port.chimeMs = 1000000;
    port.lineMs = 1000000;
    StopCall call(port, timer);
    bool ended = false;
    QObject::connect(&call, &StopCall::ended, [&] { ended = true; });
    call.start();
    // The bound holds for each sound by itself, so the chime and the line may use it once each;
    // the 2000 ms leave room for settling and polling.
    timer.advanceTo(2 * StopCall::kMaxSoundMs + 2000, call);
    EXPECT_TRUE(ended);
    // Two entries: the line is still said after the wait for the chime was given up.
    EXPECT_EQ(port.log.size(), 2);
}

} // namespace
