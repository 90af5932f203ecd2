#pragma once
// The options dialog as the settings file sees it (OptionsDialog implements it).

#include "OptionRecords.h"

class IOptionExchange {
public:
    virtual ~IOptionExchange() = default;
    virtual void GetOptionInfo(OptionRecords& records) = 0;
    // Restores the settings in their order and loads the plug-in; throws SettingsError when a
    // value stops the restore.
    virtual void SetOptionInfo(const OptionRecords& records) = 0;
    // Applies the display settings to the panel and re-applies the backlight.
    virtual void applyOptions() = 0;
};
