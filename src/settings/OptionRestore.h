#pragma once
// Restoring the option store from a settings file's image, without widgets. The restore walks
// the settings schema's steps in order and checks each value as the dialog's control would take
// it: a list index outside -1 .. items-1 or a check box value outside 0 .. 2 stops the restore
// at that control (what was set before stays set).

#include <QString>
#include <functional>
#include <stdexcept>

class OptionStore;
class BacklightState;
class SettingsImage;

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

// Sets the store from the image's option fields in the schema's restore steps: data folders;
// panel settings; then the lit backlight level is applied again (BacklightState::reapply);
// digit colours and information digits; stop name; sounds; ticket preview; last
// loadPlugin(ticketPreview.pluginPath), whose result is not looked at. Restoring a selected
// option button clears the others of its group; restoring a cleared one clears only it. The
// store's changed() is emitted once at the end, also when a value stops the restore (then
// loadPlugin is not called). Throws SettingsError.
void restoreOptions(OptionStore& store, const SettingsImage& image, BacklightState& backlight,
    const std::function<void(const QString&)>& loadPlugin);

// restoreOptions without the store's changed(): for a restore that is one part of a larger one
// (the settings file's read, which signals once everything it holds is restored).
void restoreOptionValues(OptionStore& store, const SettingsImage& image, BacklightState& backlight,
    const std::function<void(const QString&)>& loadPlugin);
