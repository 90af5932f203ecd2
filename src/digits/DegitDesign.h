#pragma once
// The design values the forms give their digit controls (their saved properties, keys in the
// stored lower-case form). Load one into a control with readProperties().

#include "PropertyBag.h"

namespace degit {

PropertyBag fareWindowDesign(); // Form1.Degit(1..12): Keta 3, DegitStyle 2
PropertyBag hiddenDegitDesign(); // Form1.Degit(0): none
PropertyBag timeDegitDesign(int j); // Form1.TimeDegit(0): none; TimeDegit(1): Keta 2
PropertyBag previewDegitDesign(); // frmOption.Q_Degit1: Value "123", UserSet False

} // namespace degit
