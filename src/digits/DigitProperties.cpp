/*
 * Supplies the starting values and the range rules as pure functions. A limit that depends on
 * digitCount sees only the count passed in, so a later change of count does not by itself re-limit
 * stored values.
 */
#include "digits/DigitProperties.h"

#include "digits/DigitText.h"

#include <algorithm>
#include <limits>

namespace digits {

Properties Properties::defaults()
{
    Properties p;
    p.unlitColour = kDefaultBaseForeColor;
    p.litColour = kDefaultLitColour;
    p.digitCount = kDefaultDigitCount;
    p.value = QVariant::fromValue<qint16>(0);
    p.userSet = true;
    p.backColour = kDefaultBackColor;
    return p;
}

qint16 limitFillZero(qint16 value, qint16 digitCount)
{
    // Only the upper side is cut: with 4 digits, 9 becomes 4, while a negative value passes and
    // means no padding in prepareText.
    return std::min(value, digitCount);
}

qint16 limitZeroMode(qint16 value)
{
    return value < 4 ? value : qint16(0);
}

qint16 limitShift(qint16 value, qint16 digitCount)
{
    int v = value;
    if (v > digitCount - 1) v = digitCount - 1;
    // The lower cut comes last, so a digitCount of 0, whose upper bound is -1, still gives 0.
    if (v < 0) v = 0;
    return qint16(v);
}

qint16 limitPreviewDigitCount(qint16 value)
{
    return (value <= 0 || value >= 16) ? qint16(4) : value;
}

qint16 limitPreviewDigitSize(qint16 value)
{
    return (value == 1 || value == 2 || value == 3) ? value : qint16(0);
}

QSize previewSizeTwips(qint16 digitCount, qint16 digitSize)
{
    int digitWidth = 195;
    int height = 300;
    switch (digitSize) {
    case 1:
        digitWidth = 255;
        height = 390;
        break;
    case 2:
        digitWidth = 285;
        height = 435;
        break;
    case 3:
        digitWidth = 165;
        height = 225;
        break;
    default:
        break;
    }
    return QSize(std::max<int>(digitCount, 0) * digitWidth, height);
}

QSize previewCellTwips(qint16 digitSize)
{
    return previewSizeTwips(1, digitSize);
}

} // namespace digits
