#pragma once
// The state of one digit control and the rules of its property sets, shared by the panel
// variant FareDigit and the preview variant PreviewDigit. Plain data and pure functions; the
// widgets store through these and decide when to redraw.

#include <QSize>
#include <QVariant>
#include <QtGlobal>

namespace digits {

enum class Variant { Panel, Preview };

// Colours are 0x00BBGGRR. 16-bit properties are qint16.
struct Properties {
    qint32 unlitColour = 0;
    qint32 litColour = 0;
    qint16 fillZero = 0;
    qint16 zeroMode = 0;
    qint16 shift = 0;
    qint16 digitCount = 0;
    qint16 digitSize = 0;
    qint16 digitStyle = 0;
    QVariant value; // invalid = never set
    bool userSet = false;
    qint32 backColour = 0;

    // The values of a new instance placed on a form.
    static Properties defaults();
};

// Defaults of a new instance.
constexpr qint32 kDefaultBaseForeColor = 9868950; // 0x00969696 grey
constexpr qint32 kDefaultLitColour = 7525112; // 0x0072D2F8 amber
constexpr qint16 kDefaultDigitCount = 4;
constexpr qint32 kDefaultBackColor = 8421504; // 0x00808080 grey

// Limits of the property sets. digitCount is the digitCount at the moment of the set.
qint16 limitFillZero(qint16 value, qint16 digitCount);
qint16 limitZeroMode(qint16 value);
qint16 limitShift(qint16 value, qint16 digitCount);
qint16 limitPreviewDigitCount(qint16 value); // 0 or less, or 16 or more -> 4
qint16 limitPreviewDigitSize(qint16 value); // anything but 1, 2, 3 -> 0

// The preview variant's own size in twips for its digitCount and digitSize (any digitSize other than
// 1..3 as 0). A digitCount below 0 counts as 0.
QSize previewSizeTwips(qint16 digitCount, qint16 digitSize);
// The preview variant's digit cell in twips by digitSize (any other than 1..3 as 0): the
// digit width and the height of the size class.
QSize previewCellTwips(qint16 digitSize);

} // namespace digits
