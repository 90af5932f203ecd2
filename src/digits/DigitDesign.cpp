#include "digits/DigitDesign.h"

#include <QVariant>

namespace digits {

PropertyBag fareWindowDesign()
{
    PropertyBag bag;
    bag.set(QStringLiteral("keta"), QVariant::fromValue<qint16>(3));
    bag.set(QStringLiteral("degitstyle"), QVariant::fromValue<qint16>(2));
    return bag;
}

PropertyBag hiddenFareDigitDesign()
{
    return PropertyBag();
}

PropertyBag clockDigitDesign(int j)
{
    PropertyBag bag;
    if (j == 1) bag.set(QStringLiteral("keta"), QVariant::fromValue<qint16>(2));
    return bag;
}

PropertyBag previewDigitDesign()
{
    PropertyBag bag;
    bag.set(QStringLiteral("value"), QStringLiteral("123"));
    bag.set(QStringLiteral("userset"), false);
    return bag;
}

} // namespace digits
