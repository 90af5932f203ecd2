#pragma once
// Colours as the program stores them: 32-bit 0x00BBGGRR, red in the lowest byte.

#include <QColor>
#include <QRgb>
#include <QtGlobal>

inline QRgb rgbFromBgr(qint32 bgr)
{
    const quint32 c = quint32(bgr);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline QColor colorFromBgr(qint32 bgr)
{
    return QColor(rgbFromBgr(bgr));
}

inline qint32 bgrFromColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
