#pragma once
// Shift_JIS as Windows writes it (code page 932), in both directions.
// Decoding follows Windows byte for byte (NEC row 13, NEC-selected and IBM extensions, the single
// bytes 0x80, 0xA0 and 0xFD-0xFF); invalid sequences become U+FFFD and never stop the caller.
// Encoding writes, for a character with several encodings, the one Windows writes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace cp932 {

// Bytes to text. Never fails: an invalid byte or pair becomes U+FFFD.
QString decode(QByteArrayView bytes);

// Text to bytes; std::nullopt when any character has no CP932 form.
std::optional<QByteArray> encode(QStringView text);

// Text to bytes; a character without a CP932 form becomes '?' (as Windows' best-fit-free
// conversion does) and *ok, when given, is set to false.
QByteArray encodeLossy(QStringView text, bool* ok = nullptr);

// The first character of text that has no CP932 form, or -1 when every character has one.
qsizetype firstUnencodable(QStringView text);

} // namespace cp932
