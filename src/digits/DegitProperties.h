#pragma once
// The state of one digit control and the rules of its property sets, shared by the panel
// variant Q_DegitEm and the preview variant Q_Degit. Plain data and pure functions; the
// widgets store through these and decide when to redraw.

#include <QSize>
#include <QVariant>
#include <QtGlobal>

class PropertyBag;

namespace degit {

enum class Variant { Panel, Preview };

// Colours are 0x00BBGGRR. 16-bit properties are qint16.
struct Properties {
    qint32 BaseForeColor = 0;
    qint32 DegitForeColor = 0;
    qint16 FillZero = 0;
    qint16 ZeroMode = 0;
    qint16 Shift = 0;
    qint16 Keta = 0;
    qint16 DegitSize = 0;
    qint16 DegitStyle = 0;
    QVariant Value; // invalid = never set
    bool UserSet = false;
    qint32 BackColor = 0;

    // The values of a new instance placed on a form.
    static Properties defaults();
};

// Defaults of a new instance (and of the saved properties).
constexpr qint32 kDefaultBaseForeColor = 9868950; // 0x00969696 grey
constexpr qint32 kDefaultDegitForeColor = 7525112; // 0x0072D2F8 amber
constexpr qint16 kDefaultKeta = 4;
constexpr qint32 kDefaultBackColor = 8421504; // 0x00808080 grey

// Limits of the property sets. keta is the Keta at the moment of the set.
qint16 limitFillZero(qint16 value, qint16 keta);
qint16 limitZeroMode(qint16 value);
qint16 limitShift(qint16 value, qint16 keta);
qint16 limitPreviewKeta(qint16 value); // 0 or less, or 16 or more -> 4
qint16 limitPreviewDegitSize(qint16 value); // anything but 1, 2, 3 -> 0

// The preview variant's own size in twips for its Keta and DegitSize (any DegitSize other than
// 1..3 as 0). A Keta below 0 counts as 0.
QSize previewSizeTwips(qint16 keta, qint16 degitSize);
// The preview variant's digit cell in twips by DegitSize (any other than 1..3 as 0): the
// digit width and the height of the size class.
QSize previewCellTwips(qint16 degitSize);

// The preview variant's creation choice from the system version: the 95/98/Me family
// (platformId 1) or a major version 4 draw with 1 px extra spacing and no bold; every other
// system with 0 px and bold.
struct PreviewTextStyle {
    int extraSpacingPx = 0;
    bool bold = true;
};
PreviewTextStyle previewTextStyleFor(int platformId, int majorVersion);

// Saved properties. Keys "BaseForeColor", "DegitForeColor", "FillZero", "ZeroMode", "Shift",
// "Keta", "DegitSize", "DegitStyle", "Value", "UserSet", "BackColor", in that order, matched
// without regard to case; values taken as stored (no limits); a missing key reads as its
// default; a 16-bit value outside the 16-bit range is saturated.
Properties readSaved(const PropertyBag& bag);
// Writes every property that differs from its default; equal ones are omitted (and removed).
void writeSaved(const Properties& p, PropertyBag& bag);

} // namespace degit
