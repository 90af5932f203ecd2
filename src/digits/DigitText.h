#pragma once
// Text preparation of the digit control: how a value becomes the characters drawn in the lit
// layer. Pure functions, shared by both widget variants and testable without a window.

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace digits {

// The face names the control asks for, by digitStyle: 1 "Q_DegitB", 2 "Q_DegitC", else "Q_DegitA".
QString fontFamilyForStyle(qint16 digitStyle);

// Whether a value is a number (any integral or floating-point variant). Texts never are.
bool isNumberValue(const QVariant& v);

// A text reads as a number when, with surrounding blanks removed, it is an optionally signed
// decimal with an optional fraction and exponent (" 5", "00", "-1", "1.5", "1e3").
bool textReadsAsNumber(const QString& text, double* number = nullptr);

// The steps of a redraw before painting: zero rule of zeroMode, leading zeros (fillZero),
// shift spaces, and the plain decimal form of numbers. value: invalid = never set, QString =
// text, a number otherwise (other variant types are taken as their text). Never fails.
// fillZero <= 0 adds no leading zeros; a fraction is rounded half away from zero when zeros
// are added (the program shows whole numbers only).
QString prepareText(const QVariant& value, qint16 zeroMode, qint16 fillZero, qint16 shift);

// The panel's lit layer: the last digitCount positions of s, or s padded on the left with spaces to
// digitCount positions. A '.' takes no position (the face draws it over the digit before it, with no
// width), so 1.5 fills two positions. digitCount <= 0 gives the empty text.
QString fitPanel(const QString& s, int digitCount);

// The preview's lit layer: the last digitCount positions of s, or all of s when shorter.
QString fitPreview(const QString& s, int digitCount);

// What is handed to the seven-segment face: a dark position (space) becomes '!', the face's
// digit-wide glyph with every segment off, so positions stay aligned. Other characters pass.
QString toGlyphs(const QString& t);

// digitCount characters "8" (the unlit layer and the lamp test); empty when digitCount <= 0.
QString eights(int digitCount);

} // namespace digits
