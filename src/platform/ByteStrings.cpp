/*
 * Measures and slices text through its CP932 bytes.
 */
#include "platform/ByteStrings.h"

#include "platform/Cp932.h"

qint32 cp932ByteLength(const QString& text)
{
    return qint32(cp932::encodeLossy(text).size());
}

QString cp932Mid(const QString& text, qint32 start, qint32 count)
{
    const QByteArray bytes = cp932::encodeLossy(text);
    if (start < 1 || count <= 0 || start > bytes.size()) return {};
    // With four bytes, start 2 and count 5 give offset 1 and min(5, 3) = 3 bytes.
    return cp932::decode(
        QByteArrayView(bytes).sliced(start - 1, std::min<qsizetype>(count, bytes.size() - (start - 1))));
}
