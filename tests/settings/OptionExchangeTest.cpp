// Restoring the option store from the records: order, groups, the backlight replay, the
// plug-in load and the values that stop the restore.
#include "OptionExchange.h"
#include "BacklightState.h"
#include "OptionStore.h"

#include <gtest/gtest.h>

namespace {

// The real backlight state, with every selection the board would follow recorded.
struct FakeBacklight {
    BacklightState state;
    std::vector<qint16> clicks;
    std::function<void()> onClick;
    FakeBacklight()
    {
        QObject::connect(&state, &BacklightState::selected, [this](BacklightLevel level) {
            clicks.push_back(static_cast<qint16>(level));
            if (onClick) onClick();
        });
    }
};

// Counts the store's changed() signals.
struct ChangedCount {
    explicit ChangedCount(OptionStore& store)
    {
        QObject::connect(&store, &OptionStore::changed, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

OptionRecords recordsFrom(const OptionStore& store)
{
    OptionRecords r;
    GetOptionInfo(store, r);
    return r;
}

TEST(OptionExchange, RoundTripCopiesEveryStoredSetting)
{
    OptionStore a;
    a.Text2 = {QStringLiteral("/data/fare"), QStringLiteral("/data/tape")};
    a.Check1 = 0;
    a.Command5 = {1, 2, 3};
    a.Combo2 = 11;
    a.Check2 = 1;
    a.Option3 = {0, -1, -1, 0, 0, -1, -1, 0};
    a.txtSelectPanel = {QStringLiteral("off.bmp"), QStringLiteral("on1.gif"), QStringLiteral("on2.jpg")};
    a.Command8 = {4, 5, 6};
    a.Check3 = {1, 1, 1, 1, 1};
    a.Combo4 = {11, 10, 9, 8, 149};
    a.Command9 = {7, 8, 9};
    a.Combo3 = 4;
    a.Check4 = 1;
    a.Combo6 = 2;
    a.Combo5 = 3;
    a.Check5 = 1;
    for (int i = 0; i < 11; ++i)
        a.txtSelectSound[i] = i == 2 ? QString() : QStringLiteral("s%1.wav").arg(i);
    a.Option6 = {-1, 0};
    a.Option2 = {0, -1, 0, -1};
    a.Combo1 = 149;
    a.Option7 = {0, -1};
    a.chkUseSeiriPrev = 1;
    a.txtSeiriPlgDir = QStringLiteral("/p/ticket.4RI");
    a.Option4 = {0, 0, -1};
    a.Label10 = QStringLiteral("2009/04/05");

    OptionStore b;
    FakeBacklight backlight;
    QString plugin = QStringLiteral("not called");
    ChangedCount changed(b);
    SetOptionInfo(b, recordsFrom(a), backlight.state, [&](const QString& p) { plugin = p; });

    OptionRecords ra = recordsFrom(a), rb = recordsFrom(b);
    EXPECT_EQ(rb.dataFolder.Text2, ra.dataFolder.Text2);
    EXPECT_EQ(rb.panel.Option3, ra.panel.Option3);
    EXPECT_EQ(rb.panel.Command5, ra.panel.Command5);
    EXPECT_EQ(rb.panel.txtSelectPanel, ra.panel.txtSelectPanel);
    EXPECT_EQ(rb.digitParts.Check3, ra.digitParts.Check3);
    EXPECT_EQ(rb.digitParts.Combo4, ra.digitParts.Combo4);
    EXPECT_EQ(rb.digitParts.Command8, ra.digitParts.Command8);
    EXPECT_EQ(rb.chimei.Command9, ra.chimei.Command9);
    EXPECT_EQ((std::array {b.Combo3, b.Check4, b.Combo6, b.Combo5, b.Check5}),
        (std::array<qint16, 5> {4, 1, 2, 3, 1}));
    EXPECT_EQ(rb.sound.txtSelectSound, ra.sound.txtSelectSound);
    EXPECT_EQ(b.Option6, a.Option6);
    EXPECT_EQ(b.Option2, a.Option2);
    EXPECT_EQ(b.Option7, a.Option7);
    EXPECT_EQ(b.Combo1, 149);
    EXPECT_EQ(b.Check1, 0);
    EXPECT_EQ(b.Combo2, 11);
    EXPECT_EQ(b.chkUseSeiriPrev, 1);
    EXPECT_EQ(b.Option4, a.Option4);
    EXPECT_EQ(b.Label10, a.Label10);
    EXPECT_EQ(plugin, QStringLiteral("/p/ticket.4RI"));
    EXPECT_EQ(changed.count(), 1);
}

TEST(OptionExchange, BacklightIsReplayedAfterThePanelSettingsAndBeforeTheDigits)
{
    for (int state : {0, 1, 2}) {
        OptionStore store;
        OptionRecords r = recordsFrom(store);
        r.panel.txtSelectPanel[2] = QStringLiteral("on2.bmp");
        r.panel.Option3 = {0, -1, -1, 0, 0, -1, -1, 0};
        r.digitParts.Command8[0] = 0x123456;
        FakeBacklight backlight;
        backlight.state.select(static_cast<BacklightLevel>(state));
        backlight.clicks.clear();
        QString panelAtClick;
        qint32 digitAtClick = 0;
        qint16 option3AtClick = 0;
        backlight.onClick = [&] {
            panelAtClick = store.txtSelectPanel[2];
            option3AtClick = store.Option3[1];
            digitAtClick = store.Command8[0];
        };
        SetOptionInfo(store, r, backlight.state, {});
        ASSERT_EQ(backlight.clicks.size(), 1u);
        EXPECT_EQ(backlight.clicks[0], state);
        EXPECT_EQ(panelAtClick, QStringLiteral("on2.bmp"));
        EXPECT_EQ(option3AtClick, -1);
        EXPECT_NE(digitAtClick, 0x123456);
        EXPECT_EQ(store.Command8[0], 0x123456);
    }
}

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
        r.panel.Option3[4] = c.stored[0];
        r.panel.Option3[5] = c.stored[1];
        FakeBacklight backlight;
        SetOptionInfo(store, r, backlight.state, {});
        EXPECT_EQ(store.Option6, c.shown);
        EXPECT_EQ(store.Option7, c.shown);
        EXPECT_EQ((std::array {store.Option3[4], store.Option3[5]}), c.shown);
        // The other Option3 groups are untouched by this one.
        EXPECT_EQ(store.Option3[0], -1);
        EXPECT_EQ(store.Option3[7], -1);
    }
}

TEST(OptionExchange, AValueTheControlDoesNotTakeStopsTheRestoreThere)
{
    struct Case {
        const char* name;
        std::function<void(OptionRecords&)> spoil;
        bool fails;
    };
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
        c.spoil(r);
        FakeBacklight backlight;
        bool pluginLoaded = false;
        ChangedCount changed(store);
        if (c.fails) {
            try {
                SetOptionInfo(store, r, backlight.state, [&](const QString&) { pluginLoaded = true; });
                ADD_FAILURE() << c.name << ": no failure";
            } catch (const SettingsError& e) {
                EXPECT_EQ(e.code, 380) << c.name;
            }
            EXPECT_FALSE(pluginLoaded) << c.name;
            EXPECT_TRUE(store.txtSelectSound[8].isEmpty()) << c.name;
        } else {
            EXPECT_NO_THROW(SetOptionInfo(store, r, backlight.state, [&](const QString&) {
                pluginLoaded = true;
            })) << c.name;
            EXPECT_TRUE(pluginLoaded) << c.name;
            EXPECT_EQ(store.txtSelectSound[8], QStringLiteral("one.wav")) << c.name;
        }
        EXPECT_EQ(store.Text2[0], QStringLiteral("/restored")) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
    }

    // Combo1 200: everything before it is kept, the value itself is not taken.
    OptionStore store;
    OptionRecords r = recordsFrom(store);
    r.sound.txtSelectSound[7] = QStringLiteral("step.wav");
    r.sound.Option2 = {0, -1, -1, 0};
    r.sound.Combo1 = 200;
    FakeBacklight backlight;
    EXPECT_THROW(SetOptionInfo(store, r, backlight.state, {}), SettingsError);
    EXPECT_EQ(store.txtSelectSound[7], QStringLiteral("step.wav"));
    EXPECT_EQ(store.Option2[1], -1);
    EXPECT_EQ(store.Combo1, 0);
    EXPECT_EQ(backlight.clicks.size(), 1u);
}

} // namespace
