// The bound on a confirmed close: the deadline ends the process only after the settings are on
// disk, writes them itself when the close has not begun to by then, and waits for a write the
// close has begun (a failure message may be on the screen). Every wait below is a sanity bound
// of seconds against a budget of milliseconds, so a slow machine cannot make a test fail.
#include "app/CloseDeadline.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kBudget = 30ms;
constexpr auto kSanity = 5s;

// What the deadline did, shared with its thread, which may outlive the test.
struct Record {
    std::mutex mutex;
    std::condition_variable changed;
    int fallbackWrites = 0;
    int ends = 0;
    bool savedBeforeEnd = false;
    bool fallbackSucceeds = true;
    bool closeSaved = false;

    bool waitForEnd(std::chrono::milliseconds within)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, within, [this] { return ends > 0; });
    }
};

struct Fixture {
    std::shared_ptr<Record> record = std::make_shared<Record>();
    CloseDeadline deadline {kBudget, [r = record] {
                                const std::lock_guard lock(r->mutex);
                                r->savedBeforeEnd = r->fallbackWrites > 0 || r->closeSaved;
                                ++r->ends;
                                r->changed.notify_all();
                            }};
    void start()
    {
        deadline.start([r = record] {
            const std::lock_guard lock(r->mutex);
            ++r->fallbackWrites;
            r->changed.notify_all();
            return r->fallbackSucceeds;
        });
    }
    void closeSaves()
    {
        ASSERT_TRUE(deadline.beginSave());
        {
            const std::lock_guard lock(record->mutex);
            record->closeSaved = true;
        }
        deadline.finishSave();
    }
};

TEST(CloseDeadline, AnOrderlyCloseWritesItselfAndIsEndedOnceAtTheDeadline)
{
    Fixture f;
    f.start();
    EXPECT_TRUE(f.deadline.started());
    f.closeSaves();
    ASSERT_TRUE(f.record->waitForEnd(kSanity));
    std::this_thread::sleep_for(2 * kBudget);
    const std::lock_guard lock(f.record->mutex);
    EXPECT_EQ(f.record->fallbackWrites, 0);
    EXPECT_EQ(f.record->ends, 1);
    EXPECT_TRUE(f.record->savedBeforeEnd);
}

TEST(CloseDeadline, AStepThatDoesNotComeBackHasTheSettingsWrittenByTheDeadline)
{
    Fixture f;
    f.start();
    // The close is held up past the deadline: the deadline writes and ends the process.
    ASSERT_TRUE(f.record->waitForEnd(kSanity));
    {
        const std::lock_guard lock(f.record->mutex);
        EXPECT_EQ(f.record->fallbackWrites, 1);
        EXPECT_TRUE(f.record->savedBeforeEnd);
    }
    // The step comes back at last: the close does not write a second time.
    EXPECT_FALSE(f.deadline.beginSave());
}

TEST(CloseDeadline, AFailedWriteOfTheDeadlineLeavesTheWriteToTheCloseAndWaitsForIt)
{
    Fixture f;
    f.record->fallbackSucceeds = false;
    f.start();
    {
        std::unique_lock lock(f.record->mutex);
        ASSERT_TRUE(f.record->changed.wait_for(lock, kSanity, [&] { return f.record->fallbackWrites > 0; }));
    }
    EXPECT_FALSE(f.record->waitForEnd(3 * kBudget));
    f.closeSaves();
    ASSERT_TRUE(f.record->waitForEnd(kSanity));
    const std::lock_guard lock(f.record->mutex);
    EXPECT_EQ(f.record->fallbackWrites, 1);
    EXPECT_EQ(f.record->ends, 1);
}

TEST(CloseDeadline, AWriteTheCloseHasBegunIsWaitedForHoweverLongItTakes)
{
    // A failed write shows its message while the deadline passes.
    Fixture f;
    f.start();
    ASSERT_TRUE(f.deadline.beginSave());
    EXPECT_FALSE(f.record->waitForEnd(5 * kBudget));
    {
        const std::lock_guard lock(f.record->mutex);
        EXPECT_EQ(f.record->fallbackWrites, 0);
        f.record->closeSaved = true;
    }
    f.deadline.finishSave();
    ASSERT_TRUE(f.record->waitForEnd(kSanity));
    EXPECT_TRUE(f.record->savedBeforeEnd);
}

TEST(CloseDeadline, NotStartedItEndsNothingAndLetsTheCloseWrite)
{
    Fixture f;
    EXPECT_FALSE(f.deadline.started());
    EXPECT_TRUE(f.deadline.beginSave());
    f.deadline.finishSave();
    EXPECT_FALSE(f.record->waitForEnd(3 * kBudget));
}

} // namespace
