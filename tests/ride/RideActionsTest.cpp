// The ride's entries in the board's menu: their texts follow the ride, a refused start says why,
// the dwell choice reaches the ride.
#include "ride/RideActions.h"
#include "ride/AutoRide.h"
#include "tests/support/FakeRideTimer.h"

#include "tests/support/FakeDialogs.h"
#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Drives RideActions by triggering its QActions, with a real AutoRide behind them on a fake route
// and timer. A trigger changes the ride, and the ride's new state comes back as the entry's text
// and as whether stop is enabled. The timer is never advanced here, so the ride changes state only
// through the actions. Whether a route is set is the one answer of OneRoute that varies, and it
// decides if a start is refused.
class OneRoute final : public IRidePort {
public:
    bool routeSet() const override { return set; }
    bool faresAtLastStop() const override { return false; }
    bool announcementsOn() const override { return false; }
    bool announcementsLeft() const override { return false; }
    bool soundBusy() const override { return false; }
    bool operatorBusy() const override { return false; }
    bool set = false;
};

TEST(RideActions, TheStartEntryFollowsTheRideAndARefusalSaysWhy)
{
    OneRoute route;
    FakeRideTimer timer;
    AutoRide ride(route, timer);
    QWidget board;
    RideActions actions(ride, board);
    FakeDialogs dialogs;
    actions.setDialogs(dialogs);
    // A reference, so it also shows refusals recorded later; the last check relies on that.
    const QStringList& refusals = dialogs.texts;
    QAction* startPause = actions.startPauseAction();
    // Qt serves an action's shortcut through the widgets it was added to, so the entries must be
    // on the board itself for the keys to work while the menu is closed.
    EXPECT_TRUE(board.actions().contains(startPause));
    EXPECT_TRUE(board.actions().contains(actions.stopAction()));
    EXPECT_EQ(startPause->shortcut(), QKeySequence(Qt::Key_Space));
    EXPECT_EQ(actions.stopAction()->shortcut(), QKeySequence(Qt::Key_End));

    startPause->trigger(); // no route: refused
    EXPECT_EQ(refusals, QStringList {RideActions::refusalText()});
    // FakeDialogs records the kind and title, a bar, then the text.
    EXPECT_EQ(
        dialogs.messages, QStringList {QStringLiteral("information 自動運行|") + RideActions::refusalText()});
    EXPECT_EQ(dialogs.owners, std::vector<QWidget*> {&board});
    EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
    EXPECT_EQ(startPause->text(), QStringLiteral("自動運行 開始"));
    EXPECT_FALSE(actions.stopAction()->isEnabled());

    route.set = true;
    // The same entry starts, pauses and resumes, depending on the ride's state at the trigger.
    startPause->trigger();
    EXPECT_EQ(ride.state(), AutoRide::State::Running);
    EXPECT_EQ(startPause->text(), QStringLiteral("自動運行 一時停止"));
    EXPECT_TRUE(actions.stopAction()->isEnabled());
    startPause->trigger();
    EXPECT_EQ(ride.state(), AutoRide::State::Paused);
    EXPECT_EQ(startPause->text(), QStringLiteral("自動運行 再開"));
    actions.stopAction()->trigger();
    EXPECT_EQ(ride.state(), AutoRide::State::Stopped);
    // Still the one refusal from before the route was set.
    EXPECT_EQ(refusals.size(), 1);
}

TEST(RideActions, TheDwellChosenReachesTheRideAndIsShownChecked)
{
    OneRoute route;
    FakeRideTimer timer;
    AutoRide ride(route, timer);
    QWidget board;
    RideActions actions(ride, board);
    std::vector<int> chosen;
    QObject::connect(&actions, &RideActions::dwellChosen, [&](int ms) { chosen.push_back(ms); });
    const QList<QAction*> entries = actions.dwellMenu()->actions();
    ASSERT_EQ(entries.size(), int(RideActions::kDwellSeconds.size()));
    // Each entry carries its dwell in milliseconds as data, while kDwellSeconds holds seconds;
    // hence the factor of 1000 below.
    for (QAction* a : entries)
        EXPECT_EQ(a->isChecked(), a->data().toInt() == AutoRide::kDefaultDwellMs) << a->text().toStdString();
    entries.last()->trigger();
    EXPECT_EQ(ride.dwellMs(), RideActions::kDwellSeconds.back() * 1000);
    EXPECT_EQ(chosen, std::vector<int> {RideActions::kDwellSeconds.back() * 1000});
    // Shows a dwell set from elsewhere. Going through all the entries also catches an old tick
    // left beside the new one.
    actions.showDwell(3000);
    for (QAction* a : entries)
        EXPECT_EQ(a->isChecked(), a->data().toInt() == 3000);
}

} // namespace
