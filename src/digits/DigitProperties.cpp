#include "digits/DigitProperties.h"

#include "digits/DigitText.h"
#include "platform/PropertyBag.h"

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

namespace {

// The keys of the saved properties, as stored.
const QString kUnlitColourKey = QStringLiteral("BaseForeColor");
const QString kLitColourKey = QStringLiteral("DegitForeColor");
const QString kFillZeroKey = QStringLiteral("FillZero");
const QString kZeroModeKey = QStringLiteral("ZeroMode");
const QString kShiftKey = QStringLiteral("Shift");
const QString kDigitCountKey = QStringLiteral("Keta");
const QString kDigitSizeKey = QStringLiteral("DegitSize");
const QString kDigitStyleKey = QStringLiteral("DegitStyle");
const QString kValueKey = QStringLiteral("Value");
const QString kUserSetKey = QStringLiteral("UserSet");
const QString kBackColourKey = QStringLiteral("BackColor");

qint16 read16(const PropertyBag& bag, const QString& key, qint16 def)
{
    const QVariant v = bag.read(key, QVariant::fromValue<qint16>(def));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return def;
    if (d >= std::numeric_limits<qint16>::max()) return std::numeric_limits<qint16>::max();
    if (d <= std::numeric_limits<qint16>::min()) return std::numeric_limits<qint16>::min();
    return qint16(d);
}

qint32 read32(const PropertyBag& bag, const QString& key, qint32 def)
{
    const QVariant v = bag.read(key, QVariant::fromValue<qint32>(def));
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) return def;
    // A colour may have been stored as an unsigned 32-bit value: keep its bits.
    return qint32(quint32(quint64(n)));
}

bool readBool(const PropertyBag& bag, const QString& key, bool def)
{
    const QVariant v = bag.read(key, def);
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0) return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0) return false;
        double d = 0;
        if (textReadsAsNumber(t, &d)) return d != 0;
        return def;
    }
    return v.toBool();
}

// The default value is the 16-bit number 0: a text "0" differs from it. The unset value counts
// as 0 (it shows the same in every zero mode), so it is not written either.
bool isDefaultValue(const QVariant& v)
{
    return !v.isValid() || (isNumberValue(v) && v.toDouble() == 0.0);
}

} // namespace

Properties readSaved(const PropertyBag& bag)
{
    const Properties d = Properties::defaults();
    Properties p;
    p.unlitColour = read32(bag, kUnlitColourKey, d.unlitColour);
    p.litColour = read32(bag, kLitColourKey, d.litColour);
    p.fillZero = read16(bag, kFillZeroKey, d.fillZero);
    p.zeroMode = read16(bag, kZeroModeKey, d.zeroMode);
    p.shift = read16(bag, kShiftKey, d.shift);
    p.digitCount = read16(bag, kDigitCountKey, d.digitCount);
    p.digitSize = read16(bag, kDigitSizeKey, d.digitSize);
    p.digitStyle = read16(bag, kDigitStyleKey, d.digitStyle);
    p.value = bag.read(kValueKey, d.value);
    p.userSet = readBool(bag, kUserSetKey, d.userSet);
    p.backColour = read32(bag, kBackColourKey, d.backColour);
    return p;
}

void writeSaved(const Properties& p, PropertyBag& bag)
{
    const Properties d = Properties::defaults();
    bag.write(kUnlitColourKey, p.unlitColour, d.unlitColour);
    bag.write(kLitColourKey, p.litColour, d.litColour);
    bag.write(kFillZeroKey, p.fillZero, d.fillZero);
    bag.write(kZeroModeKey, p.zeroMode, d.zeroMode);
    bag.write(kShiftKey, p.shift, d.shift);
    bag.write(kDigitCountKey, p.digitCount, d.digitCount);
    bag.write(kDigitSizeKey, p.digitSize, d.digitSize);
    bag.write(kDigitStyleKey, p.digitStyle, d.digitStyle);
    if (isDefaultValue(p.value))
        bag.write(kValueKey, d.value, d.value); // removes a stored entry
    else
        bag.set(kValueKey, p.value);
    bag.write(kUserSetKey, p.userSet, d.userSet);
    bag.write(kBackColourKey, p.backColour, d.backColour);
}

} // namespace digits
