/*
 * Checks the two ways of entering a route and a section: a keypad that types into one display at a
 * time, and a set of lists whose selections are joined into a text. The option store, a fake sound
 * player and the entry are shared by the tests through the fixture. Each accepted key or selection
 * leaves a line in the call log, so the tests check the sounds along with the texts.
 */
#include "fare/RouteEntry.h"
#include "settings/OptionStore.h"
#include "tests/support/FareFakes.h"

#include <gtest/gtest.h>

namespace {
class RouteEntryTest : public ::testing::Test {
protected:
    RouteEntryTest()
    {
        opts.sounds.routeSetting = QStringLiteral("section.wav");
        opts.sounds.keys = QStringLiteral("key.wav");
    }
    // The order of these members matters: they are built from top to bottom, and the player needs
    // the log while the entry needs both the options and the player.
    CallLog log;
    OptionStore opts;
    FakeSoundPlayer sound {log};
    RouteEntry entry {opts, sound};
};
const QString kKeySound = QStringLiteral("play key.wav S1 async");
const QString kSectionSound = QStringLiteral("play section.wav S1 async");
} // namespace

TEST_F(RouteEntryTest, KeypadFromStartUp)
{
    // The key target is 0 for the section and -1 for the route; digits go to the section until a
    // route key is pressed.
    EXPECT_EQ(entry.keyTarget(), 0);
    entry.pressKey(1);
    entry.pressKey(2);
    EXPECT_EQ(entry.sectionDisplay(), QStringLiteral("12"));
    EXPECT_TRUE(entry.routeDisplay().isEmpty());

    entry.pressKey(RouteEntry::kKeyRoute);
    EXPECT_EQ(entry.keyTarget(), -1);
    for (int d : {0, 0, 0, 1, 2, 3})
        entry.pressKey(d);
    EXPECT_EQ(entry.routeDisplay(), QStringLiteral("00012")) << "the sixth digit is ignored";
    EXPECT_EQ(entry.sectionDisplay(), QStringLiteral("12"));

    entry.pressKey(RouteEntry::kKeySection);
    EXPECT_EQ(entry.keyTarget(), 0);
    // Pressing the section key drops the old "12", so the next digits start afresh.
    EXPECT_TRUE(entry.sectionDisplay().isEmpty());
    for (int d : {9, 9, 9, 9})
        entry.pressKey(d);
    EXPECT_EQ(entry.sectionDisplay(), QStringLiteral("999"));
    EXPECT_EQ(entry.routeText(RouteEntry::Keypad), QStringLiteral("00012"));
    EXPECT_EQ(entry.sectionText(RouteEntry::Keypad), QStringLiteral("999"));

    // Every key plays the key sound first, even one that changes nothing.
    EXPECT_EQ(log.calls.size(), 2 + 1 + 6 + 1 + 4);
    // The 14 calls include the sixth route digit and the fourth section digit, which changed no
    // display.
    for (const QString& c : log.calls)
        EXPECT_EQ(c, kKeySound);

    log.calls.clear();
    // Numbers that belong to no key are ignored without a sound.
    entry.pressKey(12);
    entry.pressKey(-1);
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(RouteEntryTest, KeypadOnTheConsolesDisplays)
{
    QString routeText = QStringLiteral("12");
    QString sectionText;
    // This form edits the caller's strings: the route key empties "12", and the 4 then stands
    // alone.
    entry.pressKey(RouteEntry::kKeyRoute, routeText, sectionText);
    entry.pressKey(4, routeText, sectionText);
    EXPECT_EQ(routeText, QStringLiteral("4"));
    entry.pressKey(RouteEntry::kKeySection, routeText, sectionText);
    entry.pressKey(7, routeText, sectionText);
    EXPECT_EQ(sectionText, QStringLiteral("7"));
    EXPECT_EQ(entry.routeText(RouteEntry::Keypad), QStringLiteral("4"));
}

TEST_F(RouteEntryTest, ListsJoinTheirSelections)
{
    EXPECT_TRUE(entry.routeText(RouteEntry::Lists).isEmpty());
    EXPECT_TRUE(entry.sectionText(RouteEntry::Lists).isEmpty());
    const int route[] = {0, 0, 0, 1, 2};
    for (int i = 0; i < 5; ++i)
        entry.selectRouteList(i, route[i]);
    for (int i = 0; i < 3; ++i)
        entry.selectSectionList(i, 0);
    EXPECT_EQ(entry.routeText(RouteEntry::Lists), QStringLiteral("00012"));
    EXPECT_EQ(entry.sectionText(RouteEntry::Lists), QStringLiteral("000"));
    EXPECT_EQ(log.calls,
        (QStringList {kKeySound, kKeySound, kKeySound, kKeySound, kKeySound, kSectionSound, kSectionSound,
            kSectionSound}));

    // A list without a selection adds nothing.
    log.calls.clear();
    // Selecting -1 takes a list's digit out and closes the gap: 0, 0, 1, 2 are left.
    entry.selectRouteList(0, -1);
    entry.selectSectionList(1, -1);
    EXPECT_EQ(entry.routeText(RouteEntry::Lists), QStringLiteral("0012"));
    EXPECT_EQ(entry.sectionText(RouteEntry::Lists), QStringLiteral("00"));
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_EQ(entry.routeList(0), -1);
    EXPECT_EQ(entry.routeList(4), 2);
    // Only lists 0 to 4 exist for the route; an index past them reads like a list without a
    // selection.
    EXPECT_EQ(entry.routeList(5), -1);

    entry.playListSound(true);
    entry.playListSound(false);
    EXPECT_EQ(log.calls, (QStringList {kKeySound, kSectionSound}));
}
