// The settings schema against the file's layout: every field of the program's records lands in
// its place in the file and reads back into the same field; and the table keeps the rules the
// writer, the reader and the restore rely on.
#include "settings/SettingsSchema.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsImage.h"
#include "settings/SettingsValues.h"

#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using Bytes = LittleEndianBytes;

using O = OptionValues;

// The stored number of a 16-bit value, an enum's included.
template <typename T> qint16 raw(T value)
{
    return static_cast<qint16>(value);
}

// Every field a value of its own (raw numbers where the file keeps one number, the check boxes'
// and lists' values included; the option groups each a choice other than its default), every
// text a different ASCII text, so a field in the wrong place or a field left out shows.
SettingsValues distinctValues()
{
    SettingsValues v;
    qint16 next = 100;
    auto n = [&next] { return next++; };
    auto check = [&next] { return O::Check(next++); };
    auto t
        = [&next](const char* what) { return QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(next++); };

    OptionValues& o = v.options;
    o.folders = {t("fares"), t("tape")};
    o.ticketNumbers = {.shown = check(),
        .scheme = O::TicketNumbering(n()),
        .zeroPadded = check(),
        .colours = {0x00010203, 0x00040506, 0x00070809}};
    o.boardPictures.source = O::PictureSource::PerState;
    o.boardPictures.byState
        = {O::PictureChoice::UserFile, O::PictureChoice::NoneSelected, O::PictureChoice::UserFile};
    o.boardPictures.files = {t("off"), t("on1"), t("on2")};
    o.digitColours = {0x00111111, 0x00222222, 0x00333333};
    auto& info = o.infoDigits;
    for (OptionValues::InfoDigit* digit : {&info.stopOrder, &info.ticketNumber, &info.route, &info.column})
        *digit = {check(), n()};
    info.countFromZero = check();
    info.dataColumn = n();
    o.stopName = {.backColour = 0x00444444,
        .nameColour = 0x00555555,
        .font = O::SignFont(n()),
        .bold = check(),
        .prefixMode = O::PrefixMode(n()),
        .prefixColour = 0x00666666,
        .prefixFont = O::PrefixFont(n()),
        .prefixBold = check()};
    auto& sounds = o.sounds;
    sounds.routeSetting = t("route");
    sounds.keys = t("keys");
    sounds.stepping = {.choice = O::SoundChoice::ByValue,
        .fixed = t("step"),
        .byColumn = {t("c1"), t("c2"), t("c3")},
        .column = n(),
        .playback = O::Playback::Synchronous};
    sounds.preAnnouncement = {.choice = O::SoundChoice::NoneSelected,
        .fixed = t("pre"),
        .byFlag = {t("f1"), t("f2"), t("f3")},
        .playback = O::Playback::Asynchronous};
    o.ticketPreview = {.enabled = check(),
        .pluginPath = t("plugin"),
        .dateMode = OptionValues::TicketDateMode::SystemDateAtRouteSetting,
        .fixedDate = t("date")};
    for (int i = 0; i < 17; ++i)
        o.customColours[std::size_t(i)] = 0x00100000 + i;
    v.console = {.hiddenFrame = n(),
        .scrollSpeed = 70000,
        .scrollInterval = -5,
        .lateNight = n(),
        .ticketPreviewOpen = n(),
        .left = -123456,
        .top = 987654};
    v.board = {.left = -30000, .top = 2000000};
    for (DigitModeEntry& e : v.digitModes)
        e = {n(), n(), n()};
    return v;
}

// The file for v as its layout prescribes, written from the records field by field.
QByteArray expectedFile(const SettingsValues& v)
{
    const OptionValues& o = v.options;
    Bytes x;
    // DataFolderInfo
    x.text(o.folders.fares);
    x.text(o.folders.announcements);
    // PanelInfo
    x.i16(raw(o.ticketNumbers.shown));
    for (qint32 c : o.ticketNumbers.colours)
        x.i32(c);
    x.i16(raw(o.ticketNumbers.scheme));
    x.i16(raw(o.ticketNumbers.zeroPadded));
    // The picture groups as their buttons: per state; OFF user file, ON1 none, ON2 user file.
    for (qint16 button : {0, -1, 0, -1, 0, 0, 0, -1})
        x.i16(button);
    for (const QString& file : o.boardPictures.files)
        x.text(file);
    // DegitPartsInfo
    x.i32(o.digitColours.back);
    x.i32(o.digitColours.unlit);
    x.i32(o.digitColours.lit);
    const auto& info = o.infoDigits;
    x.i16(raw(info.stopOrder.shown));
    x.i16(info.stopOrder.slot);
    x.i16(raw(info.countFromZero));
    x.i16(raw(info.ticketNumber.shown));
    x.i16(info.ticketNumber.slot);
    x.i16(raw(info.route.shown));
    x.i16(info.route.slot);
    x.i16(raw(info.column.shown));
    x.i16(info.dataColumn);
    x.i16(info.column.slot);
    // ChimeiInfo
    const auto& sign = o.stopName;
    x.i32(sign.backColour);
    x.i32(sign.nameColour);
    x.i16(raw(sign.font));
    x.i16(raw(sign.bold));
    x.i16(raw(sign.prefixMode));
    x.i32(sign.prefixColour);
    x.i16(raw(sign.prefixFont));
    x.i16(raw(sign.prefixBold));
    // SoundInfo
    const auto& stepping = o.sounds.stepping;
    const auto& pre = o.sounds.preAnnouncement;
    x.text(o.sounds.routeSetting);
    x.text(o.sounds.keys);
    // by column, synchronous
    for (qint16 button : {0, -1, -1, 0})
        x.i16(button);
    x.text(stepping.fixed);
    x.i16(stepping.column);
    for (const QString& file : stepping.byColumn)
        x.text(file);
    // no choice, asynchronous
    for (qint16 button : {0, 0, 0, -1})
        x.i16(button);
    x.text(pre.fixed);
    for (const QString& file : pre.byFlag)
        x.text(file);
    // SeirikenPrevInfo: the date mode as its three buttons
    x.i16(raw(o.ticketPreview.enabled));
    x.text(o.ticketPreview.pluginPath);
    x.i16(0);
    x.i16(-1);
    x.i16(0);
    x.text(o.ticketPreview.fixedDate);
    // CtrlDataInfo
    x.i16(v.console.hiddenFrame);
    x.i32(v.console.scrollSpeed);
    x.i32(v.console.scrollInterval);
    x.i16(v.console.lateNight);
    x.i16(v.console.ticketPreviewOpen);
    x.i32(v.console.left);
    x.i32(v.console.top);
    // FormInfo
    x.i32(v.board.left);
    x.i32(v.board.top);
    // CustColors, the count, DegitModeInfo
    for (qint32 c : o.customColours)
        x.i32(c);
    x.i16(12);
    for (const DigitModeEntry& e : v.digitModes) {
        x.i16(e.shift);
        x.i16(e.zeroMode);
        x.i16(e.fillZero);
    }
    return x.b;
}

// The test goes from the records to an image, to bytes and back again. Comparing with the
// hand-written bytes matters because a round trip alone would also pass if two fields were swapped
// in the same way on both sides.
TEST(SettingsSchema, EveryFieldLandsInItsPlaceAndReadsBackIntoTheSameField)
{
    const SettingsValues values = distinctValues();
    const QByteArray bytes = settingsfile::write(settingsschema::imageOf(values));
    // Both sides are turned into hex so that a failure prints readable text in which the first
    // differing field can be found.
    EXPECT_EQ(bytes.toHex(), expectedFile(values).toHex());

    const auto back = settingsfile::read(bytes);
    // This stops the test if the reader ran out of bytes, since the comparisons after it would
    // then only report follow-on failures.
    ASSERT_TRUE(back.complete);
    const SettingsValues read = settingsschema::valuesOf(back.image);
    EXPECT_EQ(read.options.folders, values.options.folders);
    EXPECT_EQ(read.options.ticketNumbers, values.options.ticketNumbers);
    EXPECT_EQ(read.options.boardPictures, values.options.boardPictures);
    EXPECT_EQ(read.options.digitColours, values.options.digitColours);
    EXPECT_EQ(read.options.infoDigits, values.options.infoDigits);
    EXPECT_EQ(read.options.stopName, values.options.stopName);
    EXPECT_EQ(read.options.sounds, values.options.sounds);
    EXPECT_EQ(read.options.ticketPreview, values.options.ticketPreview);
    EXPECT_EQ(read.options.customColours, values.options.customColours);
    EXPECT_EQ(read.console, values.console);
    EXPECT_EQ(read.board, values.board);
    EXPECT_EQ(read.digitModes, values.digitModes);
    // The comparisons above name the record that differs. This one covers the whole, including a
    // record added later without its own line.
    EXPECT_EQ(read, values);
    EXPECT_EQ(settingsfile::write(back.image), bytes);
}

// The mode is checked in both directions: as the three numbers in the image and as the mode
// rebuilt from them. With no button chosen the numbers are 0, 0, 0, and that must come back as
// NoneSelected, not as a default mode.
TEST(SettingsSchema, TheDateButtonsStandForTheDateMode)
{
    using DateMode = OptionValues::TicketDateMode;
    const struct {
        DateMode mode;
        std::array<qint32, 3> buttons;
    } cases[] = {
        {DateMode::SystemDateAtEachPrint, {-1, 0, 0}},
        {DateMode::SystemDateAtRouteSetting, {0, -1, 0}},
        {DateMode::FixedDate, {0, 0, -1}},
        {DateMode::NoneSelected, {0, 0, 0}},
    };
    // Only the first button is looked up by name. The other two are reached as first + 1 and first
    // + 2, so the three must stay neighbours in the table, in this order.
    const std::size_t first = *settingsschema::indexOf("Option4(0)");
    for (const auto& c : cases) {
        SettingsValues v;
        v.options.ticketPreview.dateMode = c.mode;
        const SettingsImage image = settingsschema::imageOf(v);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(image.number(first + k), c.buttons[k]) << int(c.mode) << " button " << k;
        EXPECT_EQ(settingsschema::valuesOf(image).options.ticketPreview.dateMode, c.mode) << int(c.mode);
    }
}

TEST(SettingsSchema, TheTableKeepsTheRulesItsUsersRelyOn)
{
    using Form = SettingsField::Form;
    using Step = SettingsField::Step;
    std::set<QString> names;
    std::map<SettingsField::Group, std::vector<const SettingsField*>> groups;
    for (const SettingsField& f : settingsschema::fields()) {
        const std::string name = f.name().toStdString();
        EXPECT_TRUE(names.insert(f.name()).second) << name << " twice";
        EXPECT_EQ(settingsschema::indexOf(name), std::size_t(&f - settingsschema::fields().data())) << name;
        // One place for the value: a number read and set, a text or a constant.
        EXPECT_EQ(f.numberOf != nullptr, f.setNumberIn != nullptr) << name;
        const int places = int(f.numberOf != nullptr) + int(f.text != nullptr) + int(f.isConstant);
        EXPECT_EQ(places, 1) << name;
        EXPECT_EQ(f.form == Form::Text, f.text != nullptr) << name;
        EXPECT_NE(f.step, Step::BacklightReplay) << name;
        if (f.form == Form::Index) {
            EXPECT_GT(f.items, 0) << name;
            EXPECT_EQ(f.itemList().size(), f.items) << name;
        } else {
            EXPECT_TRUE(f.itemList().isEmpty()) << name;
        }
        if (f.form == Form::Option) {
            EXPECT_NE(f.group, SettingsField::Group::None) << name;
            groups[f.group].push_back(&f);
        }
    }
    // An option group has two buttons or more, restored in one step.
    for (const auto& [group, members] : groups) {
        EXPECT_GE(members.size(), 2u) << int(group);
        for (const SettingsField* f : members)
            EXPECT_EQ(f->step, members.front()->step) << f->name().toStdString();
    }
}

} // namespace
