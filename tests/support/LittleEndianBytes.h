#pragma once
// Expected file bytes written field by field, little-endian, as the settings file stores them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct LittleEndianBytes {
    QByteArray b;
    void i16(int v)
    {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    }
    void i32(qint64 v)
    {
        for (int k = 0; k < 4; ++k)
            b.append(char((v >> (8 * k)) & 0xFF));
    }
    // A text: its byte count, then its bytes.
    void text(const QByteArray& raw)
    {
        i16(int(raw.size()));
        b.append(raw);
    }
    void text(const QString& ascii) { text(ascii.toLatin1()); }
};
