#pragma once
// The seven-segment faces the digit controls ask for by name ("Q_DegitA", "Q_DegitB",
// "Q_DegitC") mapped to installed DSEG7 faces. Safe to call more than once.

void registerDigitFonts();
