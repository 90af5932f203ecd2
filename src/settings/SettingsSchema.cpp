/*
 * Builds, at compile time, the table that ties each stored field to its place in SettingsValues
 * and to the conversion between the typed value and the stored number. A row starts from a generic
 * lambda returning a reference to one member; the row builders wrap it in plain function pointers,
 * one set for SettingsValues and, for the options dialog's fields, another for OptionValues alone.
 * imageOf and valuesOf then walk the table in opposite directions and let each row convert its own
 * value. A row's index is also its index in SettingsImage and its place in the file, so moving a
 * row changes the file layout.
 */
#include "settings/SettingsSchema.h"

#include "settings/SettingsImage.h"
#include "settings/SettingsValues.h"

#include <array>
#include <type_traits>
#include <utility>

namespace {

using Field = SettingsField;
using Form = SettingsField::Form;
using Step = SettingsField::Step;
using Group = SettingsField::Group;
using O = OptionValues;
using V = SettingsValues;

// The lists' items, in order.
constexpr const char16_t* kTicketNumberings[] = {
    u"1,2,3... 12 （既定の表示）",
    u"0,1,2... 11",
    u"「なし」、1,2... 11",
    u"「なし」、2,3... 12",
    u"「無券」、1,2... 11",
    u"「無券」、2,3... 12",
    u"「券なし」、1,2... 11",
    u"「券なし」、2,3... 12",
    u"「券無し」、1,2... 11",
    u"「券無し」、2,3... 12",
    u"(無地)、1,2... 11",
    u"(無地)、2,3... 12",
};
// An item's position is the number stored in the file, 0 for the first and 4 for the last here.
// Reordering items would change what existing files mean. The same holds for the other item lists.
constexpr const char16_t* kSignFonts[] = {
    u"ゴシック体",
    u"明朝体",
    u"漢字はゴシック、それ以外は明朝",
    u"漢字は明朝、それ以外はゴシック",
    u"英数字はゴシック、それ以外は明朝",
};
constexpr const char16_t* kPrefixModes[] = {
    u"「次は」表示なし",
    u"「次は」を表示（「は」が小さい）",
    u"「次は」を表示（同じ大きさ）",
};
constexpr const char16_t* kPrefixFonts[] = {
    u"すべてゴシック体",
    u"「は」だけ明朝体",
    u"すべて明朝体",
    u"「は」だけゴシック体",
};
// The numbered lists: 1..12 and 1..150.
constexpr int kFareWindows = 12; // the digit slot lists
constexpr int kDataColumns = 150; // the fare-data column lists

constexpr int kCustomColours = 17;
// Must not exceed the size of DigitModes, which is 12: the rows' places index that array with
// element - 1 and do not check it.
constexpr int kDigitEntries = 12;

// The value `at` gives, of type T: a 32-bit number, or a 16-bit one or an enum of 16 bits.
template <auto at> using ValueAt = std::remove_cvref_t<decltype(at(std::declval<V&>(), 0))>;

// Only the size of T decides. An enum for a 16-bit field therefore needs a 16-bit underlying type;
// with a plain int it would count as 32-bit and set would no longer narrow the number.
template <typename T> using StoredAs = std::conditional_t<sizeof(T) == 4, qint32, qint16>;

// The option store's values alone, reached as the rows' places reach them (v.options).
template <typename Options> struct OptionsIn {
    // The member has to be called options, as in SettingsValues: the places are generic lambdas
    // that spell out v.options, and this name lets the same lambda work on either type.
    Options& options;
};

// A number place's conversion: the value's number is the stored number (a check box's 0/1/2, a
// list's index, a colour), narrowed to the field's width when set.
template <auto at> struct NumberAt {
    using T = ValueAt<at>;
    template <typename Values> static qint32 of(const Values& v, int e)
    {
        // Widening keeps the sign, so a qint16 list index of -1 is stored as -1.
        return static_cast<qint32>(at(v, e));
    }
    template <typename Values> static void set(Values& v, int e, qint32 n)
    {
        // The inner cast narrows to the stored width before the number becomes a T: 70000 set into
        // a 16-bit place ends as 4464. No range is checked, so an enum can come to hold a number
        // that none of its items has.
        at(v, e) = static_cast<T>(static_cast<StoredAs<T>>(n));
    }
};

// An option button's conversion: stored -1 while the group's enum is `choice`, else 0; a
// non-zero number selects the choice, 0 clears the group only when the choice was its own.
template <auto at, auto choice> struct ChoiceAt {
    using T = ValueAt<at>;
    template <typename Values> static qint32 of(const Values& v, int e)
    {
        // Whatever non-zero number a file held, it comes out again as -1: a button read as 1
        // selects its choice and is later written as -1.
        return at(v, e) == choice ? -1 : 0;
    }
    template <typename Values> static void set(Values& v, int e, qint32 n)
    {
        // The buttons of a group share this value and are set one after another. With 0 then -1
        // stored, the first row clears the value only if it was its own and the second selects.
        // With -1 then 0, the second row sees a choice that is not its own and leaves it. If two
        // buttons are non-zero, the later row wins.
        T& value = at(v, e);
        if (n != 0)
            value = choice;
        else if (value == choice)
            value = T::NoneSelected;
    }
};

template <typename Conversion> constexpr void placeNumber(Field& f)
{
    // The lambdas capture nothing, so they convert to plain function pointers. That keeps Field
    // usable in constant expressions, which the constexpr tables need; the place itself is part of
    // the Conversion type.
    f.numberOf = [](const V& v, int e) -> qint32 { return Conversion::of(v, e); };
    f.setNumberIn = [](V& v, int e, qint32 n) { Conversion::set(v, e, n); };
}

// The same conversion on the option store's values, for a field of the option store.
template <typename Conversion> constexpr void placeOptionNumber(Field& f)
{
    f.optionNumberOf = [](const O& o, int e) -> qint32 {
        // A wrapper made for this one call; it refers to the caller's store and copies nothing.
        // The const version serves reading, the other one setting.
        const OptionsIn<const O> in {o};
        return Conversion::of(in, e);
    };
    f.setOptionNumberIn = [](O& o, int e, qint32 n) {
        OptionsIn<O> in {o};
        Conversion::set(in, e, n);
    };
}

// Sets only the SettingsValues pointers. A row built with this alone has isOption() false, so the
// options dialog's overloads must not be called on it.
template <auto at> constexpr Field numberField(Form form, const char* control, Step step)
{
    Field f;
    f.form = form;
    f.control = control;
    f.step = step;
    placeNumber<NumberAt<at>>(f);
    return f;
}

// A number field of the option store.
template <auto at> constexpr Field optionNumberField(Form form, const char* control, Step step)
{
    // Both pointer pairs are made from the same place, so the dialog and the file see one value
    // through one conversion.
    Field f = numberField<at>(form, control, step);
    placeOptionNumber<NumberAt<at>>(f);
    return f;
}

// Sets both text places and leaves the number pointers null. The place must start at v.options,
// since it is also compiled against the option store alone; a text kept in another record needs a
// builder of its own.
template <auto at> constexpr Field textField(const char* control, Step step)
{
    Field f;
    f.form = Form::Text;
    f.control = control;
    f.step = step;
    f.text = [](V& v, int e) -> QString& { return at(v, e); };
    f.optionText = [](O& o, int e) -> QString& {
        OptionsIn<O> in {o};
        // The reference returned points into the caller's OptionValues, not into the local
        // wrapper, so it stays valid after the call.
        return at(in, e);
    };
    return f;
}

template <auto at> constexpr Field checkField(const char* control, Step step)
{
    // Stops the build when a row names a member of another type, such as a slot index, for a check
    // box.
    static_assert(std::is_same_v<ValueAt<at>, O::Check>);
    return optionNumberField<at>(Form::Check, control, step);
}

// A list of the given items; its value is the item's index (an enum of the items or an index).
template <auto at, std::size_t n>
constexpr Field listField(const char* control, Step step, const char16_t* const (&items)[n])
{
    // n is deduced from the array, so the item count cannot drift from the texts: kSignFonts gives
    // 5.
    Field f = optionNumberField<at>(Form::Index, control, step);
    f.items = int(n);
    f.itemTexts = items;
    return f;
}

// A list of the numbers 1..count; its value is the 0-based index.
template <auto at> constexpr Field numberListField(const char* control, Step step, int count)
{
    static_assert(std::is_same_v<ValueAt<at>, qint16>);
    // itemTexts stays null, which makes itemList produce numbers. The item shown as 1 is stored as
    // 0, and with 150 items the last one is stored as 149.
    Field f = optionNumberField<at>(Form::Index, control, step);
    f.items = count;
    return f;
}

// An option button of a group held as one enum: stored -1 while the enum is `choice`, else 0.
template <auto at, auto choice> constexpr Field optionField(const char* control, Step step, Group group)
{
    // The place and the choice must be of the same enum, so a row cannot pair one group's value
    // with another group's choice.
    static_assert(std::is_same_v<ValueAt<at>, decltype(choice)>);
    Field f;
    f.form = Form::Option;
    f.control = control;
    f.step = step;
    f.group = group;
    // Kept as a number beside the conversion, so code holding only the row can tell which choice
    // the button stands for.
    f.choice = static_cast<qint16>(choice);
    placeNumber<ChoiceAt<at, choice>>(f);
    placeOptionNumber<ChoiceAt<at, choice>>(f);
    return f;
}

// Colours are full qint32 values, so setting one narrows nothing.
template <auto at> constexpr Field colourField(const char* control, Step step)
{
    static_assert(std::is_same_v<ValueAt<at>, qint32>);
    return optionNumberField<at>(Form::Colour, control, step);
}

template <auto at> constexpr Field integerField(const char* control)
{
    static_assert(std::is_same_v<ValueAt<at>, qint16>);
    // Built without the option store's pointers, and marked as handed back with its record rather
    // than set by a step of the option restore.
    return numberField<at>(Form::Integer, control, Step::WithItsRecord);
}

// The 32-bit counterpart of integerField. The custom colours use it too: they live in v.options,
// yet isOption() is false for them.
template <auto at> constexpr Field longField(const char* control)
{
    static_assert(std::is_same_v<ValueAt<at>, qint32>);
    return numberField<at>(Form::Long, control, Step::WithItsRecord);
}

// Works on its own copy of the row. The copies share their function pointers and differ in
// element, which is handed to the place at each call.
constexpr Field repeated(Field f, int element, const char* property = "")
{
    f.element = element;
    f.property = property;
    return f;
}

// Every stored field but the repeated ones at the end, in file order. The dialog's controls go
// by their bare names, as the restore errors quote them; the console's and the display
// window's by their window.
constexpr Field kFixedFields[] = {
    // DataFolderInfo
    textField < [](auto& v, int) -> auto& {return v.options.folders.fares;
} // namespace
> ("Text2(0)", Step::Folders), textField < [](auto& v, int) -> auto&
{
    // The element is ignored here: the (1) belongs to the control's name, and rows of this fixed
    // list keep element -1.
    return v.options.folders.announcements;
}
> ("Text2(1)", Step::Folders),

    // PanelInfo
    checkField < [](auto& v, int) -> auto&
{
    return v.options.ticketNumbers.shown;
}
> ("Check1", Step::Panel), colourField < [](auto& v, int) -> auto&
{
    return v.options.ticketNumbers.colours[0];
}
> ("Command5(0)", Step::Panel), colourField < [](auto& v, int) -> auto&
{
    return v.options.ticketNumbers.colours[1];
}
> ("Command5(1)", Step::Panel), colourField < [](auto& v, int) -> auto&
{
    return v.options.ticketNumbers.colours[2];
}
> ("Command5(2)", Step::Panel), listField < [](auto& v, int) -> auto&
{
    return v.options.ticketNumbers.scheme;
}
> ("Combo2", Step::Panel, kTicketNumberings), checkField < [](auto& v, int) -> auto&
{
    return v.options.ticketNumbers.zeroPadded;
}
> ("Check2", Step::Panel), optionField < [](auto& v, int) -> auto&
{
    // This row and the next read and write the same enum, each for its own choice. At most one of
    // them is written as -1, and both are 0 when neither choice is held.
    return v.options.boardPictures.source;
}
, O::PictureSource::BuiltInForAll > ("Option3(0)", Step::Panel, Group::PictureSource), optionField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.source;
}
, O::PictureSource::PerState > ("Option3(1)", Step::Panel, Group::PictureSource), optionField < [
](auto& v, int) -> auto&
{
    // Rows follow the file, not the control numbers, which is why Option3(7) comes before
    // Option3(6) here and Option3(3) before Option3(2) below.
    return v.options.boardPictures.byState[0];
}
, O::PictureChoice::BuiltIn > ("Option3(7)", Step::Panel, Group::OffPicture), optionField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.byState[0];
}
, O::PictureChoice::UserFile > ("Option3(6)", Step::Panel, Group::OffPicture), optionField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.byState[1];
}
, O::PictureChoice::BuiltIn > ("Option3(3)", Step::Panel, Group::On1Picture), optionField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.byState[1];
}
, O::PictureChoice::UserFile > ("Option3(2)", Step::Panel, Group::On1Picture), optionField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.byState[2];
}
, O::PictureChoice::BuiltIn > ("Option3(4)", Step::Panel, Group::On2Picture), optionField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.byState[2];
}
, O::PictureChoice::UserFile > ("Option3(5)", Step::Panel, Group::On2Picture), textField < [
](auto& v, int) -> auto&
{
    return v.options.boardPictures.files[0];
}
> ("txtSelectPanel(0)", Step::Panel), textField < [](auto& v, int) -> auto&
{
    return v.options.boardPictures.files[1];
}
> ("txtSelectPanel(1)", Step::Panel), textField < [](auto& v, int) -> auto&
{
    return v.options.boardPictures.files[2];
}
> ("txtSelectPanel(2)", Step::Panel),

    // DegitPartsInfo
    colourField < [](auto& v, int) -> auto&
{
    return v.options.digitColours.back;
}
> ("Command8(0)", Step::Digits), colourField < [](auto& v, int) -> auto&
{
    return v.options.digitColours.unlit;
}
> ("Command8(1)", Step::Digits), colourField < [](auto& v, int) -> auto&
{
    return v.options.digitColours.lit;
}
> ("Command8(2)", Step::Digits), checkField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.stopOrder.shown;
}
> ("Check3(0)", Step::Digits), numberListField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.stopOrder.slot;
}
> ("Combo4(0)", Step::Digits, kFareWindows), checkField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.countFromZero;
}
> ("Check3(4)", Step::Digits), checkField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.ticketNumber.shown;
}
> ("Check3(1)", Step::Digits), numberListField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.ticketNumber.slot;
}
> ("Combo4(1)", Step::Digits, kFareWindows), checkField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.route.shown;
}
> ("Check3(2)", Step::Digits), numberListField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.route.slot;
}
> ("Combo4(2)", Step::Digits, kFareWindows), checkField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.column.shown;
}
> ("Check3(3)", Step::Digits), numberListField < [](auto& v, int) -> auto&
{
    // Stands between the column's check box and its slot. Both lists are stored in 16 bits, so
    // swapping the two rows would leave the file size unchanged but read each number into the
    // other's place.
    return v.options.infoDigits.dataColumn;
}
> ("Combo4(4)", Step::Digits, kDataColumns), numberListField < [](auto& v, int) -> auto&
{
    return v.options.infoDigits.column.slot;
}
> ("Combo4(3)", Step::Digits, kFareWindows),

    // ChimeiInfo
    colourField < [](auto& v, int) -> auto&
{
    return v.options.stopName.backColour;
}
> ("Command9(0)", Step::StopName), colourField < [](auto& v, int) -> auto&
{
    return v.options.stopName.nameColour;
}
> ("Command9(1)", Step::StopName), listField < [](auto& v, int) -> auto&
{
    return v.options.stopName.font;
}
> ("Combo3", Step::StopName, kSignFonts), checkField < [](auto& v, int) -> auto&
{
    return v.options.stopName.bold;
}
> ("Check4", Step::StopName), listField < [](auto& v, int) -> auto&
{
    return v.options.stopName.prefixMode;
}
> ("Combo6", Step::StopName, kPrefixModes), colourField < [](auto& v, int) -> auto&
{
    return v.options.stopName.prefixColour;
}
> ("Command9(2)", Step::StopName), listField < [](auto& v, int) -> auto&
{
    return v.options.stopName.prefixFont;
}
> ("Combo5", Step::StopName, kPrefixFonts), checkField < [](auto& v, int) -> auto&
{
    return v.options.stopName.prefixBold;
}
> ("Check5", Step::StopName),

    // SoundInfo
    textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.routeSetting;
}
> ("txtSelectSound(0)", Step::EntrySounds), textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.keys;
}
> ("txtSelectSound(1)", Step::EntrySounds), optionField < [](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.choice;
}
, O::SoundChoice::Fixed > ("Option2(0)", Step::SteppingSounds, Group::SteppingSoundChoice), optionField < [
](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.choice;
}
, O::SoundChoice::ByValue > ("Option2(1)", Step::SteppingSounds, Group::SteppingSoundChoice), optionField < [
](auto& v, int) -> auto&
{
    // The step differs from that of the neighbouring rows: the playback rows lie among the sound
    // rows in the file, but the restore goes by the order of Step and sets playback before the
    // sounds. The pre-announcement rows below follow the same pattern.
    return v.options.sounds.stepping.playback;
}
, O::Playback::Synchronous > ("Option6(0)", Step::SteppingPlayback, Group::SteppingPlayback), optionField < [
](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.playback;
}
, O::Playback::Asynchronous > ("Option6(1)", Step::SteppingPlayback, Group::SteppingPlayback), textField < [
](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.fixed;
}
> ("txtSelectSound(7)", Step::SteppingSounds), numberListField < [](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.column;
}
> ("Combo1", Step::SteppingSounds, kDataColumns), textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.byColumn[0];
}
> ("txtSelectSound(8)", Step::SteppingSounds), textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.stepping.byColumn[1];
}
> ("txtSelectSound(9)", Step::SteppingSounds), textField < [](auto& v, int) -> auto&
{
    // The three byColumn texts each have a row of their own with a fixed index, so adding a fourth
    // means another row and a longer file.
    return v.options.sounds.stepping.byColumn[2];
}
> ("txtSelectSound(10)", Step::SteppingSounds), optionField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.choice;
}
, O::SoundChoice::Fixed > ("Option2(2)", Step::PreAnnouncementSounds, Group::PreAnnouncementSoundChoice),
    optionField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.choice;
}
, O::SoundChoice::ByValue > ("Option2(3)", Step::PreAnnouncementSounds, Group::PreAnnouncementSoundChoice),
    optionField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.playback;
}
, O::Playback::Synchronous > ("Option7(0)", Step::PreAnnouncementPlayback, Group::PreAnnouncementPlayback),
    optionField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.playback;
}
, O::Playback::Asynchronous > ("Option7(1)", Step::PreAnnouncementPlayback, Group::PreAnnouncementPlayback),
    textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.fixed;
}
> ("txtSelectSound(3)", Step::PreAnnouncementSounds), textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.byFlag[0];
}
> ("txtSelectSound(4)", Step::PreAnnouncementSounds), textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.byFlag[1];
}
> ("txtSelectSound(5)", Step::PreAnnouncementSounds), textField < [](auto& v, int) -> auto&
{
    return v.options.sounds.preAnnouncement.byFlag[2];
}
> ("txtSelectSound(6)", Step::PreAnnouncementSounds),

    // SeirikenPrevInfo
    checkField < [](auto& v, int) -> auto&
{
    return v.options.ticketPreview.enabled;
}
> ("chkUseSeiriPrev", Step::TicketPreview), textField < [](auto& v, int) -> auto&
{
    return v.options.ticketPreview.pluginPath;
}
> ("txtSeiriPlgDir", Step::TicketPreview), optionField < [](auto& v, int) -> auto&
{
    // Three buttons share dateMode. FixedDate is written as 0, 0, -1; on reading, the first two
    // rows can only clear a choice of their own, and the third then selects FixedDate.
    return v.options.ticketPreview.dateMode;
}
, O::TicketDateMode::SystemDateAtEachPrint > ("Option4(0)", Step::TicketPreview, Group::TicketDate),
    optionField < [](auto& v, int) -> auto&
{
    return v.options.ticketPreview.dateMode;
}
, O::TicketDateMode::SystemDateAtRouteSetting > ("Option4(1)", Step::TicketPreview, Group::TicketDate),
    optionField < [](auto& v, int) -> auto&
{
    return v.options.ticketPreview.dateMode;
}
, O::TicketDateMode::FixedDate > ("Option4(2)", Step::TicketPreview, Group::TicketDate), textField < [
](auto& v, int) -> auto&
{
    // The date is stored as the text it is, with no conversion or check in this table.
    return v.options.ticketPreview.fixedDate;
}
> ("Label10", Step::TicketPreview),

    // CtrlDataInfo
    integerField < [](auto& v, int) -> auto&
{
    // From here on the places lie in the console's and the display window's records, not in
    // v.options, so these rows carry no pointers for the options dialog.
    return v.console.hiddenFrame;
}
> ("frmCtl.HiddenFrame"), longField < [](auto& v, int) -> auto&
{
    return v.console.scrollSpeed;
}
> ("frmCtl.HScroll1(0)"), longField < [](auto& v, int) -> auto&
{
    return v.console.scrollInterval;
}
> ("frmCtl.HScroll1(1)"), numberField < [](auto& v, int) -> auto&
{
    // Built with numberField directly, because checkField needs a place in the option store. The
    // window prefix keeps the name apart from the dialog's own Check2; indexOf returns the first
    // row whose name matches.
    return v.console.lateNight;
}
> (Form::Check, "frmCtl.Check2", Step::WithItsRecord), numberField < [](auto& v, int) -> auto&
{
    return v.console.ticketPreviewOpen;
}
> (Form::Check, "frmCtl.Check4", Step::WithItsRecord), longField < [](auto& v, int) -> auto&
{
    return v.console.left;
}
> ("frmCtl.Left"), longField < [](auto& v, int) -> auto&
{
    return v.console.top;
}
> ("frmCtl.Top"),

    // FormInfo
    longField < [](auto& v, int) -> auto&
{
    // Likewise told apart by its prefix from the console's frmCtl.Left; both are stored as 32-bit
    // twips.
    return v.board.left;
}
> ("Form1.Left"), longField < [](auto& v, int) -> auto&
{
    return v.board.top;
}
> ("Form1.Top"),
}
;

// The table: the fixed fields, then CustColors(0..16), the count of the digit entries (always
// written as 12) and, entry after entry, the modes of Form1.Degit(1) .. Form1.Degit(12); e is the
// field's element, and Degit(n) is the fare digit n, at index n - 1 of the digit modes.
constexpr auto kFields = [] {
    // The size must equal the number of rows added below: 17 colours, 1 count and 36 digit modes
    // after the fixed fields. Too small a size fails to compile, since the table is a constant
    // expression. Too large a size leaves default rows at the end, and each would add an empty
    // 16-bit field to the file.
    std::array<Field, std::size(kFixedFields) + kCustomColours + 1 + std::size_t {3} * kDigitEntries> all {};
    std::size_t n = 0;
    for (const Field& f : kFixedFields)
        all[n++] = f;
    // The element is the array index itself, counted from 0, unlike the digits below, which count
    // from 1.
    for (int i = 0; i < kCustomColours; ++i)
        all[n++] = repeated(
            longField<[](auto& v, int e) -> auto& { return v.options.customColours[std::size_t(e)]; }>(
                "CustColors"),
            i);
    // Has no place in SettingsValues: number() gives 12 and setNumber does nothing. A count of 5
    // read from a file stays in that image but is lost on the way through SettingsValues, and 12
    // is written next time.
    Field count;
    count.form = Form::Integer;
    count.control = "DegitModeInfo.Count";
    count.isConstant = true;
    count.constant = kDigitEntries;
    all[n++] = count;
    // Elements run from 1 because they appear in the name; the places subtract 1, so
    // Form1.Degit(12) reaches index 11. The three modes of one digit lie together, 6 bytes per
    // entry, before the next digit starts.
    for (int digit = 1; digit <= kDigitEntries; ++digit) {
        all[n++] = repeated(
            integerField<[](auto& v, int e) -> auto& { return v.digitModes[std::size_t(e - 1)].shift; }>(
                "Form1.Degit"),
            digit, ".Shift");
        all[n++] = repeated(
            integerField<[](auto& v, int e) -> auto& { return v.digitModes[std::size_t(e - 1)].zeroMode; }>(
                "Form1.Degit"),
            digit, ".ZeroMode");
        all[n++] = repeated(
            integerField<[](auto& v, int e) -> auto& { return v.digitModes[std::size_t(e - 1)].fillZero; }>(
                "Form1.Degit"),
            digit, ".FillZero");
    }
    return all;
}();

} // namespace

// With element -1 nothing is inserted, so a control such as "Option3(7)" comes back with the
// parentheses it already has. Only repeated rows get theirs from element.
QString SettingsField::name() const
{
    QString n = QString::fromLatin1(control);
    if (element >= 0) n += QLatin1Char('(') + QString::number(element) + QLatin1Char(')');
    return n + QString::fromLatin1(property);
}

qint32 SettingsField::number(const SettingsValues& values) const
{
    // Has to come first: a constant row has no numberOf and would otherwise give 0, as a text row
    // does.
    if (isConstant) return constant;
    return numberOf ? numberOf(values, element) : 0;
}

void SettingsField::setNumber(SettingsValues& values, qint32 value) const
{
    // Rows without a setter, the texts and the constant count, ignore the number, so valuesOf can
    // pass the count through here without a special case.
    if (setNumberIn) setNumberIn(values, element, value);
}

QStringList SettingsField::itemList() const
{
    QStringList out;
    if (form != Form::Index) return out;
    // Without texts the items are the numbers from 1, so index 0 shows "1" and a list of 12 ends
    // with "12".
    for (int i = 0; i < items; ++i)
        out.append(itemTexts ? QString::fromUtf16(itemTexts[i]) : QString::number(i + 1));
    return out;
}

namespace settingsschema {

// The span refers to the constant table itself, so it and its rows stay valid for the whole run of
// the program.
std::span<const SettingsField> fields()
{
    return kFields;
}

// A linear search that builds each row's name anew and compares it whole, case included. A name
// written without its element, such as "CustColors", finds nothing.
std::optional<std::size_t> indexOf(std::string_view name)
{
    const QString wanted = QString::fromLatin1(name.data(), qsizetype(name.size()));
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].name() == wanted) return i;
    }
    return std::nullopt;
}

// Takes the values by copy because textIn hands out a writable reference and so needs a non-const
// object. Each row fills only its own kind, leaving a text row's number at 0 and a number row's
// text empty.
SettingsImage imageOf(SettingsValues values)
{
    SettingsImage image;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const Field& f = kFields[i];
        if (f.form == Form::Text)
            image.setText(i, f.textIn(values));
        else
            image.setNumber(i, f.number(values));
    }
    return image;
}

// Starts from the defaults of SettingsValues and overwrites them row by row. For option buttons
// that start matters: if all of a group's buttons are stored as 0, the row that owns the default
// choice clears it to NoneSelected. Table order matters as well, since a later selected button
// replaces an earlier one.
SettingsValues valuesOf(const SettingsImage& image)
{
    SettingsValues values;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const Field& f = kFields[i];
        if (f.form == Form::Text)
            f.textIn(values) = image.text(i);
        else
            f.setNumber(values, image.number(i));
    }
    return values;
}

} // namespace settingsschema
