// Restoring the option store from the records: order, groups, the backlight replay, the
// plug-in load and the values that stop the restore.
#include "OptionExchange.h"
#include "OptionStore.h"
#include "BoardTargets.h"

#include <gtest/gtest.h>

namespace {

// Plays the dialog's backlight buttons. A click is recorded but does not change selected, so the
// restore gets the same answer however often it asks. onClick runs inside the call, which lets a
// test look at the store while the restore is halfway through.
struct FakeBacklight : IBacklightSwitch {
    // The index reported as selected. A value that matches no button, such as -1, makes every
    // query answer false, meaning that none is selected.
    int selected = 0;
    std::vector<qint16> clicks;
    std::function<void()> onClick;
    bool isBacklightSelected(int index) const override { return index == selected; }
    void selectBacklight(qint16 index) override
    {
        clicks.push_back(index);
        // The test on onClick is needed because calling an empty std::function throws
        // std::bad_function_call.
        if (onClick) onClick();
    }
};

// Counts the store's changed() signals.
struct ChangedCount {
    // The connection has no context object and its lambda keeps this, so the counter must stay in
    // place while the store can still emit. The tests declare it after the store it watches.
    explicit ChangedCount(OptionStore& store)
    {
        QObject::connect(&store, &OptionStore::changed, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

// Gives the tests a complete set of valid records to alter one field at a time, and turns a store
// into a form in which two stores can be compared.
OptionRecords recordsFrom(const OptionStore& store)
{
    OptionRecords r;
    GetOptionInfo(store, r);
    return r;
}

TEST(OptionExchange, RoundTripCopiesEveryStoredSetting)
{
    OptionStore a;
    a.folders = {QStringLiteral("/data/fare"), QStringLiteral("/data/tape")};
    a.ticketNumbers = {.shown = 0, .scheme = 11, .zeroPadded = 1, .colours = {1, 2, 3}};
    // Every picture button the other way round from the defaults.
    a.boardPictures = {.builtInForAll = 0,
        .perState = -1,
        .byState = {{{0, -1}, {0, -1}, {0, -1}}},
        .files = {QStringLiteral("off.bmp"), QStringLiteral("on1.gif"), QStringLiteral("on2.jpg")}};
    a.digitColours = {.back = 4, .unlit = 5, .lit = 6};
    // The four columns run 11, 10, 9, 8 so that two swapped fields would show. 149 is the last
    // index of a 150-entry list.
    a.infoDigits = {.stopOrder = {1, 11},
        .ticketNumber = {1, 10},
        .route = {1, 9},
        .column = {1, 8},
        .countFromZero = 1,
        .dataColumn = 149};
    a.stopName = {.backColour = 7,
        .nameColour = 8,
        .font = 4,
        .bold = 1,
        .prefixMode = 2,
        .prefixColour = 9,
        .prefixFont = 3,
        .prefixBold = 1};
    // The number in each name follows the txtSelectSound index: stepping.fixed is 7 and byColumn
    // starts at 8, as the later tests rely on. Distinct names reveal a path that lands in a
    // neighbouring slot.
    auto& sounds = a.sounds;
    sounds.routeSetting = QStringLiteral("s0.wav");
    sounds.keys = QStringLiteral("s1.wav");
    sounds.preAnnouncement.fixed = QStringLiteral("s3.wav");
    sounds.preAnnouncement.byFlag
        = {QStringLiteral("s4.wav"), QStringLiteral("s5.wav"), QStringLiteral("s6.wav")};
    sounds.stepping.fixed = QStringLiteral("s7.wav");
    sounds.stepping.byColumn
        = {QStringLiteral("s8.wav"), QStringLiteral("s9.wav"), QStringLiteral("s10.wav")};
    // -1 marks the selected button of a group and 0 the other one. Stepping is synchronous here
    // and the pre-announcement asynchronous, so a mix-up of the two playback groups shows.
    sounds.stepping.synchronous = -1;
    sounds.stepping.asynchronous = 0;
    sounds.stepping.useFixed = 0;
    sounds.stepping.useByColumn = -1;
    sounds.preAnnouncement.useFixed = 0;
    sounds.preAnnouncement.useByFlag = -1;
    sounds.stepping.column = 149;
    sounds.preAnnouncement.synchronous = 0;
    sounds.preAnnouncement.asynchronous = -1;
    a.ticketPreview = {.enabled = 1,
        .pluginPath = QStringLiteral("/p/ticket.4RI"),
        .dateMode = OptionStore::TicketDateMode::FixedDate,
        .fixedDate = QStringLiteral("2009/04/05")};

    OptionStore b;
    FakeBacklight backlight;
    // Starts with a text the restore cannot deliver, so a callback that was not made differs from
    // one made with an empty path.
    QString plugin = QStringLiteral("not called");
    ChangedCount changed(b);
    SetOptionInfo(b, recordsFrom(a), backlight, [&](const QString& p) { plugin = p; });

    // Comparing records covers whole control arrays at once. The checks further down use literal
    // values, because a setting dropped from the records of both stores would still compare equal
    // here.
    OptionRecords ra = recordsFrom(a), rb = recordsFrom(b);
    EXPECT_EQ(rb.dataFolder.Text2, ra.dataFolder.Text2);
    EXPECT_EQ(rb.panel.Option3, ra.panel.Option3);
    EXPECT_EQ(rb.panel.Command5, ra.panel.Command5);
    EXPECT_EQ(rb.panel.txtSelectPanel, ra.panel.txtSelectPanel);
    EXPECT_EQ(rb.digitParts.Check3, ra.digitParts.Check3);
    EXPECT_EQ(rb.digitParts.Combo4, ra.digitParts.Combo4);
    EXPECT_EQ(rb.digitParts.Command8, ra.digitParts.Command8);
    EXPECT_EQ(rb.chimei.Command9, ra.chimei.Command9);
    EXPECT_EQ((std::array {b.stopName.font, b.stopName.bold, b.stopName.prefixMode, b.stopName.prefixFont,
                  b.stopName.prefixBold}),
        (std::array<qint16, 5> {4, 1, 2, 3, 1}));
    EXPECT_EQ(rb.sound.txtSelectSound, ra.sound.txtSelectSound);
    EXPECT_EQ(b.sounds, a.sounds);
    EXPECT_EQ(b.sounds.stepping.column, 149);
    EXPECT_EQ(b.ticketNumbers.shown, 0);
    EXPECT_EQ(b.ticketNumbers.scheme, 11);
    EXPECT_EQ(b.ticketPreview.enabled, 1);
    EXPECT_EQ(b.ticketPreview.dateMode, a.ticketPreview.dateMode);
    EXPECT_EQ(b.ticketPreview.fixedDate, a.ticketPreview.fixedDate);
    EXPECT_EQ(plugin, QStringLiteral("/p/ticket.4RI"));
    // The whole restore announces itself with one changed(), not one for each setting.
    EXPECT_EQ(changed.count(), 1);
}

// The order is observed from inside the click: the hook copies three store members at that moment,
// and the checks ask that the panel values are already new while the digit colour is still old.
TEST(OptionExchange, BacklightIsReplayedAfterThePanelSettingsAndBeforeTheDigits)
{
    for (int state : {0, 1, 2, -1}) {
        OptionStore store;
        OptionRecords r = recordsFrom(store);
        r.panel.txtSelectPanel[2] = QStringLiteral("on2.bmp");
        // Listed by control index. Index 1 selects the per-state pictures, which the hook later
        // sees as perState == -1; index 5 selects the user file for byState[2].
        r.panel.Option3 = {0, -1, -1, 0, 0, -1, -1, 0};
        r.digitParts.Command8[0] = 0x123456;
        FakeBacklight backlight;
        backlight.selected = state;
        QString panelAtClick;
        // Without a click this would stay 0 and pass the EXPECT_NE below, so the check on the
        // number of clicks is what proves that the hook ran.
        qint32 digitAtClick = 0;
        qint16 perStateAtClick = 0;
        backlight.onClick = [&] {
            panelAtClick = store.boardPictures.files[2];
            perStateAtClick = store.boardPictures.perState;
            digitAtClick = store.digitColours.back;
        };
        // The restore must cope with an empty plug-in callback: starting from a default store it
        // does get as far as the plug-in load, as the accepted values in the last test show.
        SetOptionInfo(store, r, backlight, {});
        // An ASSERT, since clicks[0] on an empty vector would be undefined behaviour.
        ASSERT_EQ(backlight.clicks.size(), 1u);
        EXPECT_EQ(backlight.clicks[0], state < 0 ? 2 : state) << "none selected replays ON2";
        EXPECT_EQ(panelAtClick, QStringLiteral("on2.bmp"));
        EXPECT_EQ(perStateAtClick, -1);
        EXPECT_NE(digitAtClick, 0x123456);
        EXPECT_EQ(store.digitColours.back, 0x123456);
    }
}

// The same stored pair goes into three separate groups, and each must end in the same shown state.
// Example: {-1, -1} selects the first button, then the second, which releases the first and leaves
// {0, -1}. A stored 1 comes back as -1.
TEST(OptionExchange, OptionGroupsEndWithTheSelectedButton)
{
    struct Case {
        std::array<qint16, 2> stored;
        std::array<qint16, 2> shown;
    };
    // Any non-zero value selects; both selected: the one set later wins; none: none.
    const Case cases[] = {
        {{-1, 0}, {-1, 0}},
        {{0, -1}, {0, -1}},
        {{1, 0}, {-1, 0}},
        {{-1, -1}, {0, -1}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        OptionStore store;
        OptionRecords r = recordsFrom(store);
        r.sound.Option6 = c.stored;
        r.sound.Option7 = c.stored;
        // Indices 4 and 5 are the built-in and user-file buttons of byState[2].
        r.panel.Option3[4] = c.stored[0];
        r.panel.Option3[5] = c.stored[1];
        FakeBacklight backlight;
        SetOptionInfo(store, r, backlight, {});
        const auto& stepping = store.sounds.stepping;
        const auto& pre = store.sounds.preAnnouncement;
        const auto& on2 = store.boardPictures.byState[2];
        EXPECT_EQ((std::array {stepping.synchronous, stepping.asynchronous}), c.shown);
        EXPECT_EQ((std::array {pre.synchronous, pre.asynchronous}), c.shown);
        EXPECT_EQ((std::array {on2.builtIn, on2.userFile}), c.shown);
        // The other picture groups are untouched by this one.
        EXPECT_EQ(store.boardPictures.builtInForAll, -1);
        // Still the default, which shows that selecting a button in one picture group does not
        // release a button in another.
        EXPECT_EQ(store.boardPictures.byState[0].builtIn, -1);
    }
}

// Each case spoils one field of otherwise valid records. The two sounds around Combo1 and the
// folder set early on show how far the restore came.
TEST(OptionExchange, AValueTheControlDoesNotTakeStopsTheRestoreThere)
{
    struct Case {
        const char* name;
        std::function<void(OptionRecords&)> spoil;
        bool fails;
    };
    // The cases sit on the edges of each range. Combo1 takes -1 to 149, and a check box takes 2
    // but neither 3 nor -1. Limits belong to the single control, not to the array: Combo4(0)
    // refuses 12 while Combo4(4) takes 149.
    const Case cases[] = {
        {"Combo1 200 of 150", [](OptionRecords& r) { r.sound.Combo1 = 200; }, true},
        {"Combo1 150 of 150", [](OptionRecords& r) { r.sound.Combo1 = 150; }, true},
        {"Combo1 149", [](OptionRecords& r) { r.sound.Combo1 = 149; }, false},
        {"Combo1 -1", [](OptionRecords& r) { r.sound.Combo1 = -1; }, false},
        {"Combo1 -2", [](OptionRecords& r) { r.sound.Combo1 = -2; }, true},
        {"Combo4(0) 12", [](OptionRecords& r) { r.digitParts.Combo4[0] = 12; }, true},
        {"Combo4(4) 149", [](OptionRecords& r) { r.digitParts.Combo4[4] = 149; }, false},
        {"Combo3 5", [](OptionRecords& r) { r.chimei.Combo3 = 5; }, true},
        {"Combo6 3", [](OptionRecords& r) { r.chimei.Combo6 = 3; }, true},
        {"Combo5 3", [](OptionRecords& r) { r.chimei.Combo5 = 3; }, false},
        {"Combo2 12", [](OptionRecords& r) { r.panel.Combo2 = 12; }, true},
        {"Check1 2 (greyed)", [](OptionRecords& r) { r.panel.Check1 = 2; }, false},
        {"Check1 3", [](OptionRecords& r) { r.panel.Check1 = 3; }, true},
        {"Check5 -1", [](OptionRecords& r) { r.chimei.Check5 = -1; }, true},
    };
    for (const Case& c : cases) {
        OptionStore store;
        OptionRecords r = recordsFrom(store);
        r.dataFolder.Text2[0] = QStringLiteral("/restored");
        r.sound.txtSelectSound[7] = QStringLiteral("step.wav"); // set just before Combo1
        r.sound.txtSelectSound[8] = QStringLiteral("one.wav"); // set just after Combo1
        r.sound.Combo1 = 5;
        // Must follow the assignments above, or Combo1 = 5 would overwrite the spoiled value in
        // the Combo1 cases.
        c.spoil(r);
        FakeBacklight backlight;
        bool pluginLoaded = false;
        ChangedCount changed(store);
        if (c.fails) {
            // A try block instead of EXPECT_THROW, because the error code has to be read as well.
            // ADD_FAILURE is reached when nothing was thrown.
            try {
                SetOptionInfo(store, r, backlight, [&](const QString&) { pluginLoaded = true; });
                ADD_FAILURE() << c.name << ": no failure";
            } catch (const SettingsError& e) {
                EXPECT_EQ(e.code, 380) << c.name;
            }
            EXPECT_FALSE(pluginLoaded) << c.name;
            // Holds for every failing case, so all the controls in those cases are restored ahead
            // of txtSelectSound[8].
            EXPECT_TRUE(store.sounds.stepping.byColumn[0].isEmpty()) << c.name;
        } else {
            EXPECT_NO_THROW(SetOptionInfo(store, r, backlight, [&](const QString&) { pluginLoaded = true; }))
                << c.name;
            EXPECT_TRUE(pluginLoaded) << c.name;
            EXPECT_EQ(store.sounds.stepping.byColumn[0], QStringLiteral("one.wav")) << c.name;
        }
        EXPECT_EQ(store.folders.fares, QStringLiteral("/restored")) << c.name;
        // One signal even when the restore throws, since the settings taken up to then have
        // changed the store.
        EXPECT_EQ(changed.count(), 1) << c.name;
    }

    // Combo1 200: everything before it is kept, the value itself is not taken.
    OptionStore store;
    OptionRecords r = recordsFrom(store);
    r.sound.txtSelectSound[7] = QStringLiteral("step.wav");
    // Index 1 selects the sound by column, and it is applied before Combo1 fails.
    r.sound.Option2 = {0, -1, -1, 0};
    r.sound.Combo1 = 200;
    FakeBacklight backlight;
    EXPECT_THROW(SetOptionInfo(store, r, backlight, {}), SettingsError);
    EXPECT_EQ(store.sounds.stepping.fixed, QStringLiteral("step.wav"));
    EXPECT_EQ(store.sounds.stepping.useByColumn, -1);
    // Still the default: 200 is neither stored nor clamped to 149.
    EXPECT_EQ(store.sounds.stepping.column, 0);
    // The backlight replay lies before Combo1, so it has already happened when the restore stops.
    EXPECT_EQ(backlight.clicks.size(), 1u);
}

} // namespace
