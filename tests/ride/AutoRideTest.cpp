// The automatic ride with fake time: when it steps, what it waits for, where it ends, and its
// start, pause and stop.
#include "ride/AutoRide.h"
#include "ride/StopRequest.h"
#include "tests/support/FakeRideTimer.h"

#include <QObject>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A route of rowCount stops and lineCount announcements. Each announcement (and, with
// stepsWithAnnouncement, the fares with it) moves on and keeps the sound busy for soundMs.
class FakeRoute final : public IRidePort {
public:
    explicit FakeRoute(FakeRideTimer& timer)
        : m_timer(timer)
    {
    }
    bool routeSet() const override { return rowCount > 0; }
    bool faresAtLastStop() const override { return rowIndex + 1 >= rowCount; }
    bool announcementsOn() const override { return announcements; }
    bool announcementsLeft() const override { return position < lineCount; }
    bool soundBusy() const override { return m_timer.nowMs() < busyUntil; }
    bool operatorBusy() const override { return dialogOpen; }

    void connect(AutoRide& ride)
    {
        QObject::connect(&ride, &AutoRide::stepRequested, [this](StepDirection direction) {
            EXPECT_EQ(direction, StepDirection::Forward);
            steps.push_back(m_timer.nowMs());
            if (rowIndex + 1 < rowCount) ++rowIndex;
            busyUntil = m_timer.nowMs() + chimeMs;
        });
        QObject::connect(&ride, &AutoRide::announceNextRequested, [this] {
            announced.push_back(m_timer.nowMs());
            ++position;
            if (stepsWithAnnouncement && rowIndex + 1 < rowCount) ++rowIndex;
            busyUntil = m_timer.nowMs() + soundMs;
        });
    }

    int rowCount = 5;
    int rowIndex = 0;
    bool announcements = false;
    int lineCount = 0;
    int position = 0;
    bool stepsWithAnnouncement = true;
    qint64 soundMs = 0;
    qint64 chimeMs = 0;
    qint64 busyUntil = 0;
    bool dialogOpen = false;
    std::vector<qint64> steps;
    std::vector<qint64> announced;

private:
    FakeRideTimer& m_timer;
};

struct RideFixture : ::testing::Test {
    FakeRideTimer timer;
    FakeRoute route {timer};
    AutoRide ride {route, timer};
    int finishedCount = 0;
    void SetUp() override
    {
        route.connect(ride);
        QObject::connect(&ride, &AutoRide::finished, [this] { ++finishedCount; });
    }
};

TEST_F(RideFixture, WithoutAnnouncementsItStepsEveryDwellToTheLastStopAndEndsOneDwellLater)
{
    route.chimeMs = 8000; // longer than the dwell: a fixed interval does not wait for it
    ride.setDwellMs(3000);
    ASSERT_TRUE(ride.start());
    timer.advanceTo(60000, ride);

    EXPECT_EQ(route.steps, (std::vector<qint64> {3000, 6000, 9000, 12000}));
    EXPECT_EQ(route.rowIndex, 4);
    EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(timer.armed);
}

TEST_F(RideFixture, WithAnnouncementsEachWaitsForTheSoundToEndThenTheDwell)
{
    route.announcements = true;
    route.lineCount = 4;
    route.rowCount = 5;
    ride.setDwellMs(5000);
    // How long each announcement is heard: none, shorter than the settling time, long.
    for (const qint64 soundMs : {0, 300, 2600, 9000}) {
        SCOPED_TRACE(soundMs);
        route.position = 0;
        route.rowIndex = 0;
        route.announced.clear();
        route.soundMs = soundMs;
        timer.now = 0;
        ASSERT_TRUE(ride.start());
        timer.advanceTo(200000, ride);
        ASSERT_EQ(route.announced.size(), 4U);
        EXPECT_EQ(route.announced.front(), 5000); // one dwell after the start
        for (std::size_t i = 1; i < route.announced.size(); ++i) {
            const qint64 gap = route.announced[i] - route.announced[i - 1];
            // Never before the sound has ended and the full dwell has passed; late by no more
            // than the settling time and the polls that must see it quiet.
            EXPECT_GE(gap, soundMs + 5000);
            EXPECT_LE(gap,
                std::max<qint64>(soundMs, AutoRide::kSettleMs) + 5000
                    + AutoRide::kPollMs * (AutoRide::kQuietPolls + 1));
        }
        EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
        EXPECT_TRUE(route.steps.empty()); // the announcements moved the fares
    }
    EXPECT_EQ(finishedCount, 4);
}

TEST_F(RideFixture, AnnouncementsUsedUpLeaveTheRestOfTheRouteToTheFares)
{
    route.announcements = true;
    route.lineCount = 2;
    route.rowCount = 5;
    ride.setDwellMs(1000);
    ASSERT_TRUE(ride.start());
    timer.advanceTo(100000, ride);
    EXPECT_EQ(route.announced.size(), 2U);
    EXPECT_EQ(route.steps.size(), 2U);
    EXPECT_EQ(route.rowIndex, 4);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(RideFixture, TheRideKeepsTheWayItStarted)
{
    ride.setDwellMs(1000);
    route.lineCount = 4;
    // Announcements that come on after the start (the speech engine came up late) are not used.
    ASSERT_TRUE(ride.start());
    timer.advanceTo(1000, ride);
    route.announcements = true;
    timer.advanceTo(100000, ride);
    EXPECT_TRUE(route.announced.empty());
    EXPECT_EQ(route.steps.size(), 4U);

    // Announcements that go off during the ride leave the rest to the fares.
    route.rowIndex = 0;
    route.steps.clear();
    ASSERT_TRUE(ride.start());
    timer.advanceTo(timer.now + 1000, ride);
    EXPECT_EQ(route.announced.size(), 1U);
    route.announcements = false;
    timer.advanceTo(timer.now + 100000, ride);
    EXPECT_EQ(route.announced.size(), 1U);
    EXPECT_EQ(route.rowIndex, 4);
}

TEST_F(RideFixture, ASoundThatNeverEndsHoldsTheRideUpOnlySoLong)
{
    route.announcements = true;
    route.lineCount = 2;
    route.soundMs = 1000000000;
    ride.setDwellMs(1000);
    ASSERT_TRUE(ride.start());
    timer.advanceTo(1000 + AutoRide::kMaxSoundWaitMs + 2000, ride);
    EXPECT_EQ(route.announced.size(), 2U);
    EXPECT_GE(route.announced[1] - route.announced[0], AutoRide::kMaxSoundWaitMs + 1000);
}

TEST_F(RideFixture, ItDoesNotStartWithoutARouteOrAtTheEnd)
{
    struct Case {
        const char* what;
        int rowCount;
        int rowIndex;
        bool announcements;
        int lineCount;
        int position;
        bool starts;
    };
    const Case cases[] = {
        {"no route set", 0, 0, false, 0, 0, false},
        {"at the last stop", 5, 4, false, 0, 0, false},
        {"at the last stop, announcements used up", 5, 4, true, 3, 3, false},
        {"at the last stop, an announcement left", 5, 4, true, 3, 2, true},
        {"a one-stop route", 1, 0, false, 0, 0, false},
        {"at the first stop", 5, 0, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        route.rowCount = c.rowCount;
        route.rowIndex = c.rowIndex;
        route.announcements = c.announcements;
        route.lineCount = c.lineCount;
        route.position = c.position;
        EXPECT_EQ(ride.start(), c.starts);
        EXPECT_EQ(ride.state(), c.starts ? AutoRide::State::Running : AutoRide::State::Stopped);
        EXPECT_EQ(timer.armed, c.starts);
        ride.stop();
    }
}

TEST_F(RideFixture, PauseKeepsWhatIsLeftOfTheWaitAndToggleGoesOn)
{
    ride.setDwellMs(4000);
    std::vector<AutoRide::State> states;
    QObject::connect(&ride, &AutoRide::stateChanged, [&](AutoRide::State s) { states.push_back(s); });

    ride.toggle(); // starts
    timer.advanceTo(1500, ride);
    ride.toggle(); // pauses with 2500 ms left
    timer.advanceTo(30000, ride);
    EXPECT_TRUE(route.steps.empty());
    ride.toggle(); // goes on
    timer.advanceTo(32499, ride);
    EXPECT_TRUE(route.steps.empty());
    timer.advanceTo(32500, ride);
    EXPECT_EQ(route.steps, (std::vector<qint64> {32500}));
    EXPECT_EQ(states,
        (std::vector<AutoRide::State> {
            AutoRide::State::Running, AutoRide::State::Paused, AutoRide::State::Running}));
}

TEST_F(RideFixture, StopEndsItWithoutAnotherStepAndWithoutFinished)
{
    ride.setDwellMs(1000);
    ASSERT_TRUE(ride.start());
    timer.advanceTo(1000, ride);
    ride.stop();
    timer.advanceTo(60000, ride);
    EXPECT_EQ(route.steps.size(), 1U);
    EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
    EXPECT_EQ(finishedCount, 0);
    ride.timeout(); // a late timeout of a stopped ride does nothing
    EXPECT_EQ(route.steps.size(), 1U);
}

TEST_F(RideFixture, AnOpenDialogHoldsTheNextStepUntilItCloses)
{
    ride.setDwellMs(1000);
    ASSERT_TRUE(ride.start());
    route.dialogOpen = true;
    timer.advanceTo(10000, ride);
    EXPECT_TRUE(route.steps.empty());
    route.dialogOpen = false;
    timer.advanceTo(10000 + AutoRide::kPollMs, ride);
    ASSERT_EQ(route.steps.size(), 1U);
    EXPECT_LE(route.steps[0], 10000 + AutoRide::kPollMs);
}

TEST_F(RideFixture, APauseAskedForDuringAStepGoesOnAfterTheStep)
{
    route.announcements = true;
    route.lineCount = 3;
    route.soundMs = 2000;
    ride.setDwellMs(1000);
    // The first announcement's receiver pauses the ride (as a key handled meanwhile would).
    bool paused = false;
    QObject::connect(&ride, &AutoRide::announceNextRequested, [&] {
        if (!paused) ride.pause();
        paused = true;
    });
    ASSERT_TRUE(ride.start());
    timer.advanceTo(50000, ride);
    EXPECT_EQ(route.announced.size(), 1U);
    EXPECT_EQ(ride.state(), AutoRide::State::Paused);
    ride.start();
    timer.advanceTo(50000 + AutoRide::kSettleMs + 2000 + 1000, ride);
    // Not announced again at once: the ride waits for nothing heard and a dwell as usual.
    EXPECT_EQ(route.announced.size(), 2U);
    EXPECT_GE(route.announced[1], 50000 + 1000);
}

// A passenger presses the stop button at pressAt; its chime and line are heard for callMs. The
// step that puts the lamp out arrives at the requested stop, which the ride leaves only a full
// dwell after the arrival and after the call has ended.
TEST_F(RideFixture, ARequestedStopKeepsTheRideAFullDwellAfterTheArrivalAndTheCall)
{
    struct Case {
        const char* what;
        qint64 pressAt;
        qint64 callMs;
        std::vector<qint64> steps;
    };
    const Case cases[] = {
        {"call over before the arrival", 1000, 1500, {3000, 6000, 9000, 12000}},
        {"call ends after the arrival", 2500, 2000, {3000, 7500, 10500, 13500}},
        {"call heard past the dwell's end", 2900, 5000, {3000, 10900, 13900, 16900}},
        {"pressed at a stop: the next one is held", 5500, 2000, {3000, 6000, 10500, 13500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRideTimer t;
        FakeRoute r(t);
        AutoRide autoRide(r, t);
        r.connect(autoRide);
        StopRequest request;
        request.setOn(true);
        autoRide.setStopRequest(&request);
        QObject::connect(&autoRide, &AutoRide::stepRequested, &request, [&] { request.clear(); });
        autoRide.setDwellMs(3000);
        ASSERT_TRUE(autoRide.start());
        t.advanceTo(c.pressAt, autoRide);
        ASSERT_TRUE(request.press());
        autoRide.stopCallStarted();
        t.advanceTo(c.pressAt + c.callMs, autoRide);
        autoRide.stopCallEnded();
        // The press neither paused nor ended the ride.
        EXPECT_EQ(autoRide.state(), AutoRide::State::Running);
        t.advanceTo(100000, autoRide);
        EXPECT_EQ(r.steps, c.steps);
        EXPECT_FALSE(request.isLit());
        EXPECT_EQ(autoRide.state(), AutoRide::State::Stopped);
    }
}

TEST_F(RideFixture, APauseWhileTheCallHoldsTheRideKeepsTheFullDwellAfterTheCall)
{
    StopRequest request;
    request.setOn(true);
    ride.setStopRequest(&request);
    QObject::connect(&ride, &AutoRide::stepRequested, &request, [&] { request.clear(); });
    ride.setDwellMs(3000);
    ASSERT_TRUE(ride.start());
    timer.advanceTo(2900, ride);
    request.press();
    ride.stopCallStarted();
    timer.advanceTo(7000, ride); // the dwell at the requested stop ended at 6000: held
    EXPECT_EQ(route.steps, (std::vector<qint64> {3000}));
    ride.pause();
    timer.advanceTo(7900, ride);
    ride.stopCallEnded();
    timer.advanceTo(9000, ride);
    ASSERT_TRUE(ride.start());
    timer.advanceTo(10899, ride);
    EXPECT_EQ(route.steps.size(), 1U);
    timer.advanceTo(10900, ride);
    EXPECT_EQ(route.steps, (std::vector<qint64> {3000, 10900}));
}

TEST_F(RideFixture, TheDwellHasAFloor)
{
    ride.setDwellMs(0);
    EXPECT_EQ(ride.dwellMs(), AutoRide::kMinDwellMs);
    ride.setDwellMs(12000);
    EXPECT_EQ(ride.dwellMs(), 12000);
    EXPECT_EQ(AutoRide(route, timer).dwellMs(), AutoRide::kDefaultDwellMs);
}

} // namespace
