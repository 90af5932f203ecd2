#include "settings/SettingsSchema.h"

#include "settings/SettingsImage.h"
#include "settings/SettingsValues.h"

#include <array>

namespace {

using Field = SettingsField;
using Form = SettingsField::Form;
using Step = SettingsField::Step;
using Group = SettingsField::Group;
using DateMode = OptionValues::TicketDateMode;
using V = SettingsValues;

// Items of the options dialog's lists.
constexpr int kFareWindows = 12; // the digit slot lists
constexpr int kDataColumns = 150; // the fare-data column lists
constexpr int kNumberingSchemes = 12;
constexpr int kSignFonts = 5;
constexpr int kPrefixModes = 3;
constexpr int kPrefixFonts = 4;

constexpr int kCustomColours = 17;
constexpr int kDigitEntries = 12;

constexpr Field textField(const char* control, Step step, Field::TextAt at)
{
    Field f;
    f.form = Form::Text;
    f.control = control;
    f.step = step;
    f.text = at;
    return f;
}

constexpr Field int16Field(Form form, const char* control, Step step, Field::Int16At at)
{
    Field f;
    f.form = form;
    f.control = control;
    f.step = step;
    f.int16 = at;
    return f;
}

constexpr Field int32Field(Form form, const char* control, Step step, Field::Int32At at)
{
    Field f;
    f.form = form;
    f.control = control;
    f.step = step;
    f.int32 = at;
    return f;
}

constexpr Field checkField(const char* control, Step step, Field::Int16At at)
{
    return int16Field(Form::Check, control, step, at);
}

constexpr Field indexField(const char* control, Step step, int items, Field::Int16At at)
{
    Field f = int16Field(Form::Index, control, step, at);
    f.items = items;
    return f;
}

constexpr Field optionField(const char* control, Step step, Group group, Field::Int16At at)
{
    Field f = int16Field(Form::Option, control, step, at);
    f.group = group;
    return f;
}

constexpr Field dateButton(const char* control, DateMode mode)
{
    Field f;
    f.form = Form::Option;
    f.control = control;
    f.step = Step::TicketPreview;
    f.group = Group::TicketDate;
    f.isDateButton = true;
    f.dateMode = mode;
    return f;
}

constexpr Field colourField(const char* control, Step step, Field::Int32At at)
{
    return int32Field(Form::Colour, control, step, at);
}

constexpr Field integerField(const char* control, Field::Int16At at)
{
    return int16Field(Form::Integer, control, Step::WithItsRecord, at);
}

constexpr Field longField(const char* control, Field::Int32At at)
{
    return int32Field(Form::Long, control, Step::WithItsRecord, at);
}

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
    textField(
        "Text2(0)", Step::Folders, [](V& v, int) -> auto& { return v.options.folders.fares; }),
    textField(
        "Text2(1)", Step::Folders, [](V& v, int) -> auto& { return v.options.folders.announcements; }),

    // PanelInfo
    checkField(
        "Check1", Step::Panel, [](V& v, int) -> auto& { return v.options.ticketNumbers.shown; }),
    colourField(
        "Command5(0)", Step::Panel, [](V& v, int) -> auto& { return v.options.ticketNumbers.colours[0]; }),
    colourField(
        "Command5(1)", Step::Panel, [](V& v, int) -> auto& { return v.options.ticketNumbers.colours[1]; }),
    colourField(
        "Command5(2)", Step::Panel, [](V& v, int) -> auto& { return v.options.ticketNumbers.colours[2]; }),
    indexField(
        "Combo2", Step::Panel, kNumberingSchemes,
        [](V& v, int) -> auto& { return v.options.ticketNumbers.scheme; }),
    checkField(
        "Check2", Step::Panel, [](V& v, int) -> auto& { return v.options.ticketNumbers.zeroPadded; }),
    optionField(
        "Option3(0)", Step::Panel, Group::PictureSource,
        [](V& v, int) -> auto& { return v.options.boardPictures.builtInForAll; }),
    optionField(
        "Option3(1)", Step::Panel, Group::PictureSource,
        [](V& v, int) -> auto& { return v.options.boardPictures.perState; }),
    optionField(
        "Option3(7)", Step::Panel, Group::OffPicture,
        [](V& v, int) -> auto& { return v.options.boardPictures.byState[0].builtIn; }),
    optionField(
        "Option3(6)", Step::Panel, Group::OffPicture,
        [](V& v, int) -> auto& { return v.options.boardPictures.byState[0].userFile; }),
    optionField(
        "Option3(3)", Step::Panel, Group::On1Picture,
        [](V& v, int) -> auto& { return v.options.boardPictures.byState[1].builtIn; }),
    optionField(
        "Option3(2)", Step::Panel, Group::On1Picture,
        [](V& v, int) -> auto& { return v.options.boardPictures.byState[1].userFile; }),
    optionField(
        "Option3(4)", Step::Panel, Group::On2Picture,
        [](V& v, int) -> auto& { return v.options.boardPictures.byState[2].builtIn; }),
    optionField(
        "Option3(5)", Step::Panel, Group::On2Picture,
        [](V& v, int) -> auto& { return v.options.boardPictures.byState[2].userFile; }),
    textField(
        "txtSelectPanel(0)", Step::Panel,
        [](V& v, int) -> auto& { return v.options.boardPictures.files[0]; }),
    textField(
        "txtSelectPanel(1)", Step::Panel,
        [](V& v, int) -> auto& { return v.options.boardPictures.files[1]; }),
    textField(
        "txtSelectPanel(2)", Step::Panel,
        [](V& v, int) -> auto& { return v.options.boardPictures.files[2]; }),

    // DegitPartsInfo
    colourField(
        "Command8(0)", Step::Digits, [](V& v, int) -> auto& { return v.options.digitColours.back; }),
    colourField(
        "Command8(1)", Step::Digits, [](V& v, int) -> auto& { return v.options.digitColours.unlit; }),
    colourField(
        "Command8(2)", Step::Digits, [](V& v, int) -> auto& { return v.options.digitColours.lit; }),
    checkField(
        "Check3(0)", Step::Digits, [](V& v, int) -> auto& { return v.options.infoDigits.stopOrder.shown; }),
    indexField(
        "Combo4(0)", Step::Digits, kFareWindows,
        [](V& v, int) -> auto& { return v.options.infoDigits.stopOrder.slot; }),
    checkField(
        "Check3(4)", Step::Digits, [](V& v, int) -> auto& { return v.options.infoDigits.countFromZero; }),
    checkField(
        "Check3(1)", Step::Digits,
        [](V& v, int) -> auto& { return v.options.infoDigits.ticketNumber.shown; }),
    indexField(
        "Combo4(1)", Step::Digits, kFareWindows,
        [](V& v, int) -> auto& { return v.options.infoDigits.ticketNumber.slot; }),
    checkField(
        "Check3(2)", Step::Digits, [](V& v, int) -> auto& { return v.options.infoDigits.route.shown; }),
    indexField(
        "Combo4(2)", Step::Digits, kFareWindows,
        [](V& v, int) -> auto& { return v.options.infoDigits.route.slot; }),
    checkField(
        "Check3(3)", Step::Digits, [](V& v, int) -> auto& { return v.options.infoDigits.column.shown; }),
    indexField(
        "Combo4(4)", Step::Digits, kDataColumns,
        [](V& v, int) -> auto& { return v.options.infoDigits.dataColumn; }),
    indexField(
        "Combo4(3)", Step::Digits, kFareWindows,
        [](V& v, int) -> auto& { return v.options.infoDigits.column.slot; }),

    // ChimeiInfo
    colourField(
        "Command9(0)", Step::StopName, [](V& v, int) -> auto& { return v.options.stopName.backColour; }),
    colourField(
        "Command9(1)", Step::StopName, [](V& v, int) -> auto& { return v.options.stopName.nameColour; }),
    indexField(
        "Combo3", Step::StopName, kSignFonts, [](V& v, int) -> auto& { return v.options.stopName.font; }),
    checkField(
        "Check4", Step::StopName, [](V& v, int) -> auto& { return v.options.stopName.bold; }),
    indexField(
        "Combo6", Step::StopName, kPrefixModes,
        [](V& v, int) -> auto& { return v.options.stopName.prefixMode; }),
    colourField(
        "Command9(2)", Step::StopName, [](V& v, int) -> auto& { return v.options.stopName.prefixColour; }),
    indexField(
        "Combo5", Step::StopName, kPrefixFonts,
        [](V& v, int) -> auto& { return v.options.stopName.prefixFont; }),
    checkField(
        "Check5", Step::StopName, [](V& v, int) -> auto& { return v.options.stopName.prefixBold; }),

    // SoundInfo
    textField(
        "txtSelectSound(0)", Step::EntrySounds,
        [](V& v, int) -> auto& { return v.options.sounds.routeSetting; }),
    textField(
        "txtSelectSound(1)", Step::EntrySounds, [](V& v, int) -> auto& { return v.options.sounds.keys; }),
    optionField(
        "Option2(0)", Step::SteppingSounds, Group::SteppingSoundChoice,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.useFixed; }),
    optionField(
        "Option2(1)", Step::SteppingSounds, Group::SteppingSoundChoice,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.useByColumn; }),
    optionField(
        "Option6(0)", Step::SteppingPlayback, Group::SteppingPlayback,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.synchronous; }),
    optionField(
        "Option6(1)", Step::SteppingPlayback, Group::SteppingPlayback,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.asynchronous; }),
    textField(
        "txtSelectSound(7)", Step::SteppingSounds,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.fixed; }),
    indexField(
        "Combo1", Step::SteppingSounds, kDataColumns,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.column; }),
    textField(
        "txtSelectSound(8)", Step::SteppingSounds,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.byColumn[0]; }),
    textField(
        "txtSelectSound(9)", Step::SteppingSounds,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.byColumn[1]; }),
    textField(
        "txtSelectSound(10)", Step::SteppingSounds,
        [](V& v, int) -> auto& { return v.options.sounds.stepping.byColumn[2]; }),
    optionField(
        "Option2(2)", Step::PreAnnouncementSounds, Group::PreAnnouncementSoundChoice,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.useFixed; }),
    optionField(
        "Option2(3)", Step::PreAnnouncementSounds, Group::PreAnnouncementSoundChoice,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.useByFlag; }),
    optionField(
        "Option7(0)", Step::PreAnnouncementPlayback, Group::PreAnnouncementPlayback,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.synchronous; }),
    optionField(
        "Option7(1)", Step::PreAnnouncementPlayback, Group::PreAnnouncementPlayback,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.asynchronous; }),
    textField(
        "txtSelectSound(3)", Step::PreAnnouncementSounds,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.fixed; }),
    textField(
        "txtSelectSound(4)", Step::PreAnnouncementSounds,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.byFlag[0]; }),
    textField(
        "txtSelectSound(5)", Step::PreAnnouncementSounds,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.byFlag[1]; }),
    textField(
        "txtSelectSound(6)", Step::PreAnnouncementSounds,
        [](V& v, int) -> auto& { return v.options.sounds.preAnnouncement.byFlag[2]; }),

    // SeirikenPrevInfo
    checkField(
        "chkUseSeiriPrev", Step::TicketPreview,
        [](V& v, int) -> auto& { return v.options.ticketPreview.enabled; }),
    textField(
        "txtSeiriPlgDir", Step::TicketPreview,
        [](V& v, int) -> auto& { return v.options.ticketPreview.pluginPath; }),
    dateButton("Option4(0)", DateMode::SystemDateAtEachPrint),
    dateButton("Option4(1)", DateMode::SystemDateAtRouteSetting),
    dateButton("Option4(2)", DateMode::FixedDate),
    textField(
        "Label10", Step::TicketPreview, [](V& v, int) -> auto& { return v.options.ticketPreview.fixedDate; }),

    // CtrlDataInfo
    integerField(
        "frmCtl.HiddenFrame", [](V& v, int) -> auto& { return v.console.hiddenFrame; }),
    longField(
        "frmCtl.HScroll1(0)", [](V& v, int) -> auto& { return v.console.scrollSpeed; }),
    longField(
        "frmCtl.HScroll1(1)", [](V& v, int) -> auto& { return v.console.scrollInterval; }),
    checkField(
        "frmCtl.Check2", Step::WithItsRecord, [](V& v, int) -> auto& { return v.console.lateNight; }),
    checkField(
        "frmCtl.Check4", Step::WithItsRecord, [](V& v, int) -> auto& { return v.console.ticketPreviewOpen; }),
    longField(
        "frmCtl.Left", [](V& v, int) -> auto& { return v.console.left; }),
    longField(
        "frmCtl.Top", [](V& v, int) -> auto& { return v.console.top; }),

    // FormInfo
    longField(
        "Form1.Left", [](V& v, int) -> auto& { return v.board.left; }),
    longField(
        "Form1.Top", [](V& v, int) -> auto& { return v.board.top; }),
};

// The places of the repeated fields; e is the field's element.
constexpr Field::Int32At kCustomColour = [](V& v, int e) -> qint32& { return v.options.customColours[e]; };
// Degit(n) is the fare digit n, at index n - 1 of the digit modes.
constexpr Field::Int16At kDigitShift = [](V& v, int e) -> qint16& { return v.digitModes[e - 1].shift; };
constexpr Field::Int16At kDigitZeroMode = [](V& v, int e) -> qint16& { return v.digitModes[e - 1].zeroMode; };
constexpr Field::Int16At kDigitFillZero = [](V& v, int e) -> qint16& { return v.digitModes[e - 1].fillZero; };

// The table: the fixed fields, then CustColors(0..16), the count of the digit entries (always
// written as 12) and, entry after entry, the modes of Form1.Degit(1) .. Form1.Degit(12).
constexpr auto kFields = [] {
    std::array<Field, std::size(kFixedFields) + kCustomColours + 1 + std::size_t {3} * kDigitEntries> all {};
    std::size_t n = 0;
    for (const Field& f : kFixedFields)
        all[n++] = f;
    for (int i = 0; i < kCustomColours; ++i)
        all[n++] = repeated(longField("CustColors", kCustomColour), i);
    Field count = integerField("DegitModeInfo.Count", nullptr);
    count.isConstant = true;
    count.constant = kDigitEntries;
    all[n++] = count;
    for (int digit = 1; digit <= kDigitEntries; ++digit) {
        all[n++] = repeated(integerField("Form1.Degit", kDigitShift), digit, ".Shift");
        all[n++] = repeated(integerField("Form1.Degit", kDigitZeroMode), digit, ".ZeroMode");
        all[n++] = repeated(integerField("Form1.Degit", kDigitFillZero), digit, ".FillZero");
    }
    return all;
}();

} // namespace

QString SettingsField::name() const
{
    QString n = QString::fromLatin1(control);
    if (element >= 0) n += QLatin1Char('(') + QString::number(element) + QLatin1Char(')');
    return n + QString::fromLatin1(property);
}

qint32 SettingsField::number(SettingsValues& values) const
{
    if (isConstant) return constant;
    if (isDateButton)
        return values.options.ticketPreview.dateMode == dateMode ? OptionValues::kSelected
                                                                 : OptionValues::kNotSelected;
    if (int16) return int16(values, element);
    if (int32) return int32(values, element);
    return 0;
}

void SettingsField::setNumber(SettingsValues& values, qint32 value) const
{
    if (isConstant) return;
    if (isDateButton) {
        DateMode& mode = values.options.ticketPreview.dateMode;
        if (value != 0)
            mode = dateMode;
        else if (mode == dateMode)
            mode = DateMode::NoneSelected;
        return;
    }
    if (int16) int16(values, element) = static_cast<qint16>(value);
    if (int32) int32(values, element) = value;
}

namespace settingsschema {

std::span<const SettingsField> fields()
{
    return kFields;
}

std::optional<std::size_t> indexOf(std::string_view name)
{
    const QString wanted = QString::fromLatin1(name.data(), qsizetype(name.size()));
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].name() == wanted) return i;
    }
    return std::nullopt;
}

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
