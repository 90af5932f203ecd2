#pragma once
// The settings file's schema: one table that lists every stored field once, in file order,
// with its stored form, the control name the file's layout, the restore errors and the options
// dialog's control know it by, where its value lives (a field of SettingsValues, whose type and
// default OptionValues.h declares) and the one conversion between that typed value and the
// stored number (check box 0/1/2, option button -1/0, list index -1..n-1). A list's row holds
// its items, which the options pages' binder fills the list with. For the option store's fields it
// also says when a restore sets the field and what the restore checks. The file's writer and
// reader, the gathering of the values and the restore order all walk this table, so a new
// stored setting is its field in OptionValues, one row here, its control on an options page
// (bound by its object name) and the code that uses it.

#include "settings/OptionValues.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <string_view>

struct SettingsValues;
class SettingsImage;

struct SettingsField {
    // How the file stores the value; all numbers little-endian, nothing between fields.
    enum class Form : quint8 {
        Text, // 16-bit byte count, then the bytes
        Check, // 16 bits: 0 unchecked, 1 checked, 2 greyed
        Option, // 16 bits: -1 selected, 0 not selected
        Index, // 16 bits: a list's selected index, -1 for none
        Colour, // 32 bits: 0x00BBGGRR
        Integer, // 16 bits
        Long, // 32 bits
    };

    // When restoring sets the field into the option store: the steps run in this order.
    enum class Step : quint8 {
        // Not part of the option restore: handed back with its whole record (the console's,
        // the display window's, the digits' modes, the custom colours).
        WithItsRecord,
        Folders,
        Panel,
        // No fields: the console's backlight is replayed with the panel settings just restored.
        BacklightReplay,
        Digits,
        StopName,
        EntrySounds,
        SteppingPlayback,
        SteppingSounds,
        PreAnnouncementPlayback,
        PreAnnouncementSounds,
        TicketPreview,
    };

    // The option group of an option button: restoring a selected button clears the others.
    enum class Group : quint8 {
        None,
        PictureSource,
        OffPicture,
        On1Picture,
        On2Picture,
        SteppingSoundChoice,
        SteppingPlayback,
        PreAnnouncementSoundChoice,
        PreAnnouncementPlayback,
        TicketDate,
    };

    // Where the value lives and its conversion to and from the stored number; element is the
    // field's element (or -1).
    using NumberOf = qint32 (*)(const SettingsValues&, int element);
    using SetNumber = void (*)(SettingsValues&, int element, qint32 value);
    using TextAt = QString& (*)(SettingsValues&, int element);

    Form form = Form::Integer;
    const char* control = ""; // "Combo1", "Option3(7)", "frmCtl.HScroll1(0)", "Form1.Degit"
    int element = -1; // of a repeated field: appended to the control name as "(n)"
    const char* property = ""; // appended after the element: ".Shift"
    Step step = Step::WithItsRecord;
    Group group = Group::None;
    // Index: how many items the list has; their texts in order, or none for the numbers
    // 1..items (the fare windows, the fare-data columns).
    int items = 0;
    const char16_t* const* itemTexts = nullptr;
    // Option: the number of the group's choice this button selects (its enum's number).
    qint16 choice = 0;

    // Exactly one of these places is set (numberOf with setNumberIn), unless the field is a
    // constant.
    NumberOf numberOf = nullptr;
    SetNumber setNumberIn = nullptr;
    TextAt text = nullptr;
    // Kept nowhere: always written as `constant`; what a file holds is read into the image only.
    bool isConstant = false;
    qint16 constant = 0;

    // The same place and conversion reached from the option store's values alone, for the
    // options dialog's controls; unset for the fields kept outside the option store.
    using OptionNumberOf = qint32 (*)(const OptionValues&, int element);
    using SetOptionNumber = void (*)(OptionValues&, int element, qint32 value);
    using OptionTextAt = QString& (*)(OptionValues&, int element);
    OptionNumberOf optionNumberOf = nullptr;
    SetOptionNumber setOptionNumberIn = nullptr;
    OptionTextAt optionText = nullptr;

    // The control name with its element and property: "CustColors(3)", "Form1.Degit(1).Shift".
    QString name() const;
    // The stored number of the value: a check box 0/1/2, an option button -1 while its group's
    // choice is its own and 0 otherwise, a list its index (-1 for none).
    qint32 number(const SettingsValues& values) const;
    // Sets the value from a stored number, a 16-bit field narrowed. An option button given a
    // non-zero number selects its choice; given 0 it clears the group only when the choice was
    // its own.
    void setNumber(SettingsValues& values, qint32 value) const;
    QString& textIn(SettingsValues& values) const { return text(values, element); }
    // A list's items as it shows them (Index fields; empty for any other).
    QStringList itemList() const;

    // Whether the field is an option store's value, which a control of the options dialog edits.
    bool isOption() const { return optionNumberOf != nullptr || optionText != nullptr; }
    // number, setNumber and textIn on the option store's values (isOption fields only).
    qint32 number(const OptionValues& options) const { return optionNumberOf(options, element); }
    void setNumber(OptionValues& options, qint32 value) const { setOptionNumberIn(options, element, value); }
    QString& textIn(OptionValues& options) const { return optionText(options, element); }
};

namespace settingsschema {

// The whole table, in file order.
std::span<const SettingsField> fields();

// The field of that name (SettingsField::name), if there is one.
std::optional<std::size_t> indexOf(std::string_view name);

// The stored values of `values`, one per field.
SettingsImage imageOf(SettingsValues values);
// The values an image holds, put where they live, unchecked (a list index or check box value
// the restore would refuse is kept); the option buttons select as setNumber does.
SettingsValues valuesOf(const SettingsImage& image);

} // namespace settingsschema
