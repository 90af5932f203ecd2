#pragma once
// Every value the settings file holds, in the records the program keeps them in: the option
// store's values, the console's state, the display window's position and the fare digits'
// modes. The settings schema maps these fields to the file and back.

#include "settings/OptionValues.h"
#include "settings/SettingsRecords.h"

struct SettingsValues {
    OptionValues options;
    ConsoleState console;
    BoardPosition board;
    DigitModes digitModes {};
    bool operator==(const SettingsValues&) const = default;
};
