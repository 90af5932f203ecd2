#pragma once
// A text measured and cut in the bytes of its Shift_JIS (CP932) form, as the stop-name sign lays
// out a name in cells of two bytes.

#include <QString>
#include <QtGlobal>

// Length of text in CP932 bytes (a character without a CP932 form counts as one byte, '?').
qint32 cp932ByteLength(const QString& text);

// count bytes of text's CP932 form from the 1-based byte position start, decoded back to text.
// A slice that cuts a double-byte character keeps the lone byte (decoded as U+FFFD).
QString cp932Mid(const QString& text, qint32 start, qint32 count);
