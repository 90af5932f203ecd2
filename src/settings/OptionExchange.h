#pragma once
// Copying between the option store and the option records (GetOptionInfo / SetOptionInfo),
// without widgets. SetOptionInfo sets the settings in the dialog's restore order and checks
// each value as the control would take it: a list index outside -1 .. items-1 or a check box
// value outside 0 .. 2 stops the restore at that control (what was set before stays set).

#include "OptionRecords.h"

#include <QString>
#include <functional>
#include <stdexcept>

class OptionStore;
class BacklightState;

// A failure while settings are restored or written: number and description for the
// "エラー Code:" message.
struct SettingsError : std::runtime_error {
    SettingsError(qint32 code, const QString& description)
        : std::runtime_error(description.toStdString())
        , code(code)
        , description(description)
    {
    }
    qint32 code;
    QString description;
};

// Error numbers the settings file reports.
namespace settingserror {
constexpr qint32 kInvalidPropertyValue = 380; // a value the control does not take
constexpr qint32 kFileAccess = 75; // the file could not be read or written
} // namespace settingserror

// Items of the dialog's lists.
namespace optionlists {
constexpr int kCombo1 = 150; // data column of the stepping sound
constexpr int kCombo2 = 12; // numbering schemes
constexpr int kCombo3 = 5; // stop-name fonts
constexpr int kCombo4Slot = 12; // Combo4(0..3): digit slot
constexpr int kCombo4Column = 150; // Combo4(4): data column
constexpr int kCombo5 = 4; // "次は" fonts
constexpr int kCombo6 = 3; // "次は" display
} // namespace optionlists

void GetOptionInfo(const OptionStore& store, OptionRecords& records);

// Sets the store from records in the restore order: data folders; panel settings; then the
// lit backlight level is applied again (BacklightState::reapply); digit parts; stop name;
// sounds; ticket preview; last setPlgin(txtSeiriPlgDir), whose result is not looked at.
// Selecting an option button clears the others of its group; clearing one only clears it.
// The store's changed() is emitted once at the end, also when a value stops the restore
// (then setPlgin is not called). Throws SettingsError.
void SetOptionInfo(OptionStore& store, const OptionRecords& records, BacklightState& backlight,
    const std::function<void(const QString&)>& setPlgin);
