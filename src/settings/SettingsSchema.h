#pragma once
// The settings file's schema: one table that lists every stored field once, in file order,
// with its stored form, the control name the file's layout and the restore errors know it by,
// and where its value lives (a field of SettingsValues). For the option store's fields it also
// says when a restore sets the field and what the restore checks. The file's writer and
// reader, the gathering of the values and the restore order all walk this table, so a new
// stored setting is one row.

#include "settings/OptionValues.h"

#include <QString>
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

    // Where the value lives; element is the field's element (or -1).
    using Int16At = qint16& (*)(SettingsValues&, int element);
    using Int32At = qint32& (*)(SettingsValues&, int element);
    using TextAt = QString& (*)(SettingsValues&, int element);

    Form form = Form::Integer;
    const char* control = ""; // "Combo1", "Option3(7)", "frmCtl.HScroll1(0)", "Form1.Degit"
    int element = -1; // of a repeated field: appended to the control name as "(n)"
    const char* property = ""; // appended after the element: ".Shift"
    Step step = Step::WithItsRecord;
    Group group = Group::None;
    int items = 0; // Index: how many items the list has

    // Exactly one of these places is set, unless the field is a constant or a date button.
    Int16At int16 = nullptr;
    Int32At int32 = nullptr;
    TextAt text = nullptr;
    // A button of the ticket date group: selected while the store's date mode is dateMode.
    bool isDateButton = false;
    OptionValues::TicketDateMode dateMode = OptionValues::TicketDateMode::NoneSelected;
    // Kept nowhere: always written as `constant`; what a file holds is read into the image only.
    bool isConstant = false;
    qint16 constant = 0;

    // The control name with its element and property: "CustColors(3)", "Form1.Degit(1).Shift".
    QString name() const;
    // The number where the value lives (values is only read); a date button reads as -1 while
    // its mode is the store's, else 0.
    qint32 number(SettingsValues& values) const;
    // Sets the value where it lives, a 16-bit field narrowed. A date button given a non-zero
    // value selects its mode; given 0 it clears the mode only when it was its own.
    void setNumber(SettingsValues& values, qint32 value) const;
    QString& textIn(SettingsValues& values) const { return text(values, element); }
};

namespace settingsschema {

// The whole table, in file order.
std::span<const SettingsField> fields();

// The field of that name (SettingsField::name), if there is one.
std::optional<std::size_t> indexOf(std::string_view name);

// The stored values of `values`, one per field.
SettingsImage imageOf(SettingsValues values);
// The values an image holds, put where they live, unchecked: the option buttons keep the
// numbers the file holds, the date buttons select as setNumber does.
SettingsValues valuesOf(const SettingsImage& image);

} // namespace settingsschema
