#pragma once
// The design values the forms give their digit controls (their saved properties, keys in the
// stored lower-case form). Load one into a control with readProperties().

#include "platform/PropertyBag.h"

namespace digits {

PropertyBag fareWindowDesign(); // DisplayBoardWindow.fareDigit(1..12): digitCount 3, digitStyle 2
PropertyBag hiddenFareDigitDesign(); // DisplayBoardWindow.fareDigit(0): none
PropertyBag clockDigitDesign(int j); // DisplayBoardWindow.clockDigit(0): none; clockDigit(1): digitCount 2
PropertyBag previewDigitDesign(); // OptionsDialog.Q_Degit1: value "123", userSet False

} // namespace digits
