// Restoring the option store from a settings image: order, groups, the backlight replay, the
// plug-in load and the values that stop the restore.
#include "settings/OptionRestore.h"
#include "settings/OptionStore.h"
#include "settings/SettingsImage.h"
#include "settings/SettingsValues.h"
#include "tests/support/FakeBacklight.h"
#include "tests/support/SettingsFieldAt.h"

#include <gtest/gtest.h>

namespace {

// Counts the store's changed() signals.
struct ChangedCount {
    // The lambda keeps this without a context object, so the counter has to stay where it is for
    // as long as the store may emit.
    explicit ChangedCount(OptionStore& store)
    {
        QObject::connect(&store, &OptionStore::changed, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

// The image a settings file written from the store holds.
SettingsImage imageFrom(const OptionStore& store)
{
    // Fills in the options part and leaves the rest of SettingsValues at its defaults. Two images
    // made here therefore differ just where the two stores differ.
    SettingsValues values;
    values.options = store.values();
    return settingsschema::imageOf(values);
}

TEST(OptionRestore, RoundTripCopiesEveryStoredSetting)
{
    using O = OptionValues;
    // Shorthand for the checked state, which is written as 1: the bold flags set with it are read
    // back as 1 further down.
    constexpr auto on = O::Check::Checked;
    OptionStore a;
    a.folders = {QStringLiteral("/data/fare"), QStringLiteral("/data/tape")};
    // BlankThenTwo is stored as 11 in Combo2, the highest entry that list takes; 12 stops the
    // restore in the last test.
    a.ticketNumbers = {.shown = O::Check::Unchecked,
        .scheme = O::TicketNumbering::BlankThenTwo,
        .zeroPadded = on,
        .colours = {1, 2, 3}};
    // Every picture button the other way round from the defaults.
    a.boardPictures = {.source = O::PictureSource::PerState,
        .byState = {O::PictureChoice::UserFile, O::PictureChoice::UserFile, O::PictureChoice::UserFile},
        .files = {QStringLiteral("off.bmp"), QStringLiteral("on1.gif"), QStringLiteral("on2.jpg")}};
    a.digitColours = {.back = 4, .unlit = 5, .lit = 6};
    // The columns differ from one another so that a swap shows, and 149 is the last valid index of
    // a 150-entry list.
    a.infoDigits = {.stopOrder = {on, 11},
        .ticketNumber = {on, 10},
        .route = {on, 9},
        .column = {on, 8},
        .countFromZero = on,
        .dataColumn = 149};
    // The enumerators stand for list positions. The literal check below expects font 4, bold 1,
    // prefix mode 2, prefix font 3 and prefix bold 1.
    a.stopName = {.backColour = 7,
        .nameColour = 8,
        .font = O::SignFont::AlphanumericGothicRestMincho,
        .bold = on,
        .prefixMode = O::PrefixMode::SameSize,
        .prefixColour = 9,
        .prefixFont = O::PrefixFont::HaGothic,
        .prefixBold = on};
    // The numbers in the names follow the txtSelectSound indices, so a path restored into the
    // wrong slot is recognisable.
    auto& sounds = a.sounds;
    sounds.routeSetting = QStringLiteral("s0.wav");
    sounds.keys = QStringLiteral("s1.wav");
    sounds.preAnnouncement.fixed = QStringLiteral("s3.wav");
    sounds.preAnnouncement.byFlag
        = {QStringLiteral("s4.wav"), QStringLiteral("s5.wav"), QStringLiteral("s6.wav")};
    sounds.stepping.fixed = QStringLiteral("s7.wav");
    sounds.stepping.byColumn
        = {QStringLiteral("s8.wav"), QStringLiteral("s9.wav"), QStringLiteral("s10.wav")};
    // One enumerator replaces a pair of option buttons. Stepping and pre-announcement get opposite
    // playback values to expose a mix-up of the two groups.
    sounds.stepping.playback = O::Playback::Synchronous;
    sounds.stepping.choice = O::SoundChoice::ByValue;
    sounds.preAnnouncement.choice = O::SoundChoice::ByValue;
    sounds.stepping.column = 149;
    sounds.preAnnouncement.playback = O::Playback::Asynchronous;
    a.ticketPreview = {.enabled = on,
        .pluginPath = QStringLiteral("/p/ticket.4RI"),
        .dateMode = OptionStore::TicketDateMode::FixedDate,
        .fixedDate = QStringLiteral("2009/04/05")};

    OptionStore b;
    FakeBacklight backlight;
    // Not a path the image contains, so the final check fails if the callback is not made.
    QString plugin = QStringLiteral("not called");
    ChangedCount changed(b);
    restoreOptions(b, imageFrom(a), backlight.state, [&](const QString& p) { plugin = p; });

    // Equal images mean that both stores would be saved alike. The comparisons after it look at
    // the store's own members, where a value missing from the image on both sides would still show
    // up.
    EXPECT_EQ(imageFrom(b), imageFrom(a));
    EXPECT_EQ(b.folders, a.folders);
    EXPECT_EQ(b.boardPictures, a.boardPictures);
    EXPECT_EQ(b.ticketNumbers, a.ticketNumbers);
    EXPECT_EQ(b.infoDigits, a.infoDigits);
    EXPECT_EQ(b.digitColours, a.digitColours);
    EXPECT_EQ(b.stopName, a.stopName);
    // Checks the stored numbers against literals. An image comparison alone would also pass if
    // both sides used the same wrong number for an enumerator.
    const SettingsImage restored = imageFrom(b);
    EXPECT_EQ((std::array {restored.number(fieldAt("Combo3")), restored.number(fieldAt("Check4")),
                  restored.number(fieldAt("Combo6")), restored.number(fieldAt("Combo5")),
                  restored.number(fieldAt("Check5"))}),
        (std::array<qint32, 5> {4, 1, 2, 3, 1}));
    EXPECT_EQ(b.sounds, a.sounds);
    EXPECT_EQ(b.sounds.stepping.column, 149);
    EXPECT_EQ(b.ticketNumbers.shown, O::Check::Unchecked);
    EXPECT_EQ(restored.number(fieldAt("Combo2")), 11);
    EXPECT_EQ(b.ticketPreview.enabled, on);
    EXPECT_EQ(b.ticketPreview.dateMode, a.ticketPreview.dateMode);
    EXPECT_EQ(b.ticketPreview.fixedDate, a.ticketPreview.fixedDate);
    EXPECT_EQ(plugin, QStringLiteral("/p/ticket.4RI"));
    // All settings are restored under a single changed().
    EXPECT_EQ(changed.count(), 1);
}

// The hook on the backlight copies store members at the moment of the replay. The picture file and
// source must be the restored ones by then, while the digit colour must still be the old one.
TEST(OptionRestore, BacklightIsReplayedAfterThePanelSettingsAndBeforeTheDigits)
{
    for (int state : {0, 1, 2}) {
        OptionStore store;
        SettingsImage r = imageFrom(store);
        r.setText(fieldAt("txtSelectPanel(2)"), QStringLiteral("on2.bmp"));
        // Every picture button the other way round from the defaults.
        for (int i = 0; i < 8; ++i)
            r.setNumber(
                fieldAt(QStringLiteral("Option3(%1)").arg(i)), i == 1 || i == 2 || i == 5 || i == 6 ? -1 : 0);
        r.setNumber(fieldAt("Command8(0)"), 0x123456);
        FakeBacklight backlight;
        backlight.state.select(static_cast<BacklightLevel>(state));
        // Selecting the level above may itself be recorded as a click. Clearing the list leaves
        // the replay as the one click to count, and the hook is installed after this point for the
        // same reason.
        backlight.clicks.clear();
        QString panelAtClick;
        qint32 digitAtClick = 0;
        // Starts at a value this image does not lead to, so PerState can come only from the hook.
        auto perStateAtClick = OptionValues::PictureSource::NoneSelected;
        backlight.onClick = [&] {
            panelAtClick = store.boardPictures.files[2];
            perStateAtClick = store.boardPictures.source;
            digitAtClick = store.digitColours.back;
        };
        restoreOptions(store, r, backlight.state, {});
        // Stops here if the replay is missing, because the next line reads clicks[0].
        ASSERT_EQ(backlight.clicks.size(), 1u);
        EXPECT_EQ(backlight.clicks[0], state);
        EXPECT_EQ(panelAtClick, QStringLiteral("on2.bmp"));
        EXPECT_EQ(perStateAtClick, OptionValues::PictureSource::PerState);
        EXPECT_NE(digitAtClick, 0x123456);
        EXPECT_EQ(store.digitColours.back, 0x123456);
    }
}

// The stored pairs go in as raw numbers, since the store keeps one enumerator for a group and
// cannot hold "both selected". The result is read from the image written back: {-1, -1} comes out
// as {0, -1}, and {1, 0} as {-1, 0}.
TEST(OptionRestore, OptionGroupsEndWithTheSelectedButton)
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
        SettingsImage r = imageFrom(store);
        r.setNumber(fieldAt("Option6(0)"), c.stored[0]);
        r.setNumber(fieldAt("Option6(1)"), c.stored[1]);
        r.setNumber(fieldAt("Option7(0)"), c.stored[0]);
        r.setNumber(fieldAt("Option7(1)"), c.stored[1]);
        // Buttons 4 and 5 choose between built-in picture and user file for byState[2]; the first
        // two state groups keep their defaults.
        r.setNumber(fieldAt("Option3(4)"), c.stored[0]);
        r.setNumber(fieldAt("Option3(5)"), c.stored[1]);
        FakeBacklight backlight;
        restoreOptions(store, r, backlight.state, {});
        // As the store writes them back.
        const SettingsImage back = imageFrom(store);
        // Narrows the numbers to qint16 so that the array has the same type as Case::shown, which
        // the comparison needs.
        auto pair = [&back](const char* first, const char* second) {
            return std::array {qint16(back.number(fieldAt(first))), qint16(back.number(fieldAt(second)))};
        };
        EXPECT_EQ(pair("Option6(0)", "Option6(1)"), c.shown);
        EXPECT_EQ(pair("Option7(0)", "Option7(1)"), c.shown);
        EXPECT_EQ(pair("Option3(4)", "Option3(5)"), c.shown);
        // The other picture groups are untouched by this one.
        EXPECT_EQ(store.boardPictures.source, OptionValues::PictureSource::BuiltInForAll);
        EXPECT_EQ(store.boardPictures.byState[0], OptionValues::PictureChoice::BuiltIn);
    }
}

// What a file may hold beyond what the dialog sets goes back into the file as it was: a greyed
// check box (2), a list with no selection (-1), an option group with no button selected.
TEST(OptionRestore, GreyedChecksUnselectedListsAndEmptyGroupsWriteBackAsRead)
{
    // Values that are unusual but accepted. Both buttons of a group are listed as 0, because one
    // left at its default could still be selected.
    const struct {
        const char* control;
        qint16 value;
    } stored[] = {
        {"Check1", 2},
        {"Check4", 2},
        {"Check5", 2},
        {"chkUseSeiriPrev", 2},
        {"Combo2", -1},
        {"Combo3", -1},
        {"Combo4(0)", -1},
        {"Combo1", -1},
        {"Option2(0)", 0},
        {"Option2(1)", 0},
        {"Option6(0)", 0},
        {"Option6(1)", 0},
        {"Option3(0)", 0},
        {"Option3(1)", 0},
    };
    OptionStore store;
    SettingsImage r = imageFrom(store);
    for (const auto& field : stored)
        r.setNumber(fieldAt(field.control), field.value);
    FakeBacklight backlight;
    restoreOptions(store, r, backlight.state, {});
    // The whole image is compared, so this also shows that restoring the unusual values left the
    // other fields as they were.
    EXPECT_EQ(imageFrom(store), r);
    EXPECT_EQ(store.stopName.bold, OptionValues::Check::Greyed);
    EXPECT_TRUE(OptionValues::isChecked(store.ticketNumbers.shown)); // greyed counts as checked
    // Option2(0) and Option2(1) were both stored as 0, and the group gets its own state for that
    // instead of falling back to one of the choices.
    EXPECT_EQ(store.sounds.stepping.choice, OptionValues::SoundChoice::NoneSelected);
    EXPECT_EQ(store.boardPictures.source, OptionValues::PictureSource::NoneSelected);
}

// One field per case is set to a value at or past the edge of its range. What is found in the
// store afterwards tells where the restore stopped.
TEST(OptionRestore, AValueTheControlDoesNotTakeStopsTheRestoreThere)
{
    struct Case {
        const char* name;
        // Serves twice: it finds the field to spoil, and it is the name expected in the error
        // description.
        const char* control;
        qint16 value;
        bool fails;
    };
    // Combo1 has 150 entries, so -1 (no selection) to 149 pass while -2 and 150 do not. Check
    // boxes accept 2 but refuse 3 and -1. Combo4(0) and Combo4(4) have different lengths: the
    // first refuses 12, the second takes 149.
    const Case cases[] = {
        {"Combo1 200 of 150", "Combo1", 200, true},
        {"Combo1 150 of 150", "Combo1", 150, true},
        {"Combo1 149", "Combo1", 149, false},
        {"Combo1 -1", "Combo1", -1, false},
        {"Combo1 -2", "Combo1", -2, true},
        {"Combo4(0) 12", "Combo4(0)", 12, true},
        {"Combo4(4) 149", "Combo4(4)", 149, false},
        {"Combo3 5", "Combo3", 5, true},
        {"Combo6 3", "Combo6", 3, true},
        {"Combo5 3", "Combo5", 3, false},
        {"Combo2 12", "Combo2", 12, true},
        {"Check1 2 (greyed)", "Check1", 2, false},
        {"Check1 3", "Check1", 3, true},
        {"Check5 -1", "Check5", -1, true},
    };
    for (const Case& c : cases) {
        OptionStore store;
        SettingsImage r = imageFrom(store);
        r.setText(fieldAt("Text2(0)"), QStringLiteral("/restored"));
        r.setText(fieldAt("txtSelectSound(7)"), QStringLiteral("step.wav")); // set just before Combo1
        r.setText(fieldAt("txtSelectSound(8)"), QStringLiteral("one.wav")); // set just after Combo1
        r.setNumber(fieldAt("Combo1"), 5);
        // Comes after the valid Combo1 = 5, so that the Combo1 cases replace it. In the other
        // cases Combo1 stays valid and cannot be what stops the restore.
        r.setNumber(fieldAt(c.control), c.value);
        FakeBacklight backlight;
        bool pluginLoaded = false;
        ChangedCount changed(store);
        if (c.fails) {
            // Caught by hand because both members of the error are checked, which EXPECT_THROW
            // would not allow.
            try {
                restoreOptions(store, r, backlight.state, [&](const QString&) { pluginLoaded = true; });
                ADD_FAILURE() << c.name << ": no failure";
            } catch (const SettingsError& e) {
                EXPECT_EQ(e.code, 380) << c.name;
                // The message names the control and the refused value; for the first case the
                // brackets hold "Combo1 = 200".
                EXPECT_EQ(e.description,
                    QStringLiteral("プロパティの値が無効です。（%1 = %2）")
                        .arg(QLatin1String(c.control))
                        .arg(c.value))
                    << c.name;
            }
            // The plug-in load comes after the settings, so a refused value means that it is not
            // reached.
            EXPECT_FALSE(pluginLoaded) << c.name;
            // Empty in every failing case, also where the bad value is not in Combo1: those
            // controls all come before txtSelectSound(8).
            EXPECT_TRUE(store.sounds.stepping.byColumn[0].isEmpty()) << c.name;
        } else {
            EXPECT_NO_THROW(restoreOptions(store, r, backlight.state, [&](const QString&) {
                pluginLoaded = true;
            })) << c.name;
            EXPECT_TRUE(pluginLoaded) << c.name;
            EXPECT_EQ(store.sounds.stepping.byColumn[0], QStringLiteral("one.wav")) << c.name;
        }
        // Text2(0) is restored ahead of every control in the table, and it is kept when a later
        // value is refused. Nothing is rolled back.
        EXPECT_EQ(store.folders.fares, QStringLiteral("/restored")) << c.name;
        // The signal is sent once on the failing path too, so listeners hear about a partly
        // restored store.
        EXPECT_EQ(changed.count(), 1) << c.name;
    }

    // Combo1 200: everything before it is kept, the value itself is not taken.
    OptionStore store;
    SettingsImage r = imageFrom(store);
    r.setText(fieldAt("txtSelectSound(7)"), QStringLiteral("step.wav"));
    r.setNumber(fieldAt("Option2(0)"), 0);
    // Selects the sound by column. Option2(0) and Option2(1) are applied before Combo1, so this
    // choice outlives the failure.
    r.setNumber(fieldAt("Option2(1)"), -1);
    r.setNumber(fieldAt("Option2(2)"), -1);
    r.setNumber(fieldAt("Option2(3)"), 0);
    r.setNumber(fieldAt("Combo1"), 200);
    FakeBacklight backlight;
    EXPECT_THROW(restoreOptions(store, r, backlight.state, {}), SettingsError);
    EXPECT_EQ(store.sounds.stepping.fixed, QStringLiteral("step.wav"));
    EXPECT_EQ(store.sounds.stepping.choice, OptionValues::SoundChoice::ByValue);
    // The refused 200 leaves the default in place and is not clamped to 149.
    EXPECT_EQ(store.sounds.stepping.column, 0);
    // The replay comes before Combo1 in the order, so the failure does not prevent it.
    EXPECT_EQ(backlight.clicks.size(), 1u);
}

} // namespace
