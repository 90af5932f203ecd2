#pragma once
// The options dialog as the settings file sees it (OptionsDialog implements it).

class SettingsImage;

class IOptionExchange {
public:
    virtual ~IOptionExchange() = default;
    // Restores the option store from a settings file's image in the restore order, replaying
    // the console's backlight and loading the plug-in (restoreOptions); throws SettingsError
    // when a value stops the restore.
    virtual void restoreOptions(const SettingsImage& image) = 0;
};
