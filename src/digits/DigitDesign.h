#pragma once
// The design values the forms give their digit controls: the defaults of a new instance with the
// few values each form changes. Load one into a control with setProperties().

#include "digits/DigitProperties.h"

namespace digits {

Properties fareWindowDesign(); // DisplayBoardWindow.fareDigit(1..12): digitCount 3, digitStyle 2
Properties hiddenFareDigitDesign(); // DisplayBoardWindow.fareDigit(0): none
Properties clockDigitDesign(int j); // DisplayBoardWindow.clockDigit(0): none; clockDigit(1): digitCount 2
Properties previewDigitDesign(); // OptionsDialog.Q_Degit1: value "123", userSet false

} // namespace digits
