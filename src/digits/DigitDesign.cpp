/*
 * Builds each control's starting property set from Properties::defaults() and overwrites only the
 * fields that differ, so a changed default reaches every design that leaves that field alone.
 */
#include "digits/DigitDesign.h"

namespace digits {

Properties fareWindowDesign()
{
    Properties p = Properties::defaults();
    p.digitCount = 3;
    p.digitStyle = 2;
    return p;
}

Properties hiddenFareDigitDesign()
{
    return Properties::defaults();
}

Properties clockDigitDesign(int j)
{
    Properties p = Properties::defaults();
    if (j == 1) p.digitCount = 2;
    return p;
}

Properties previewDigitDesign()
{
    Properties p = Properties::defaults();
    p.value = QStringLiteral("123");
    p.userSet = false;
    return p;
}

} // namespace digits
