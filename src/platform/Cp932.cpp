#include "platform/Cp932.h"

#include <algorithm>

namespace {
#include "platform/Cp932Table.inc"

constexpr char16_t kUnmapped = 0xFFFF;

bool isTrail(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The code of one UTF-16 unit, or -1.
int codeOf(char16_t u)
{
    const auto* end = kEncode + std::size(kEncode);
    const auto* it
        = std::lower_bound(kEncode, end, u, [](const EncodePair& p, char16_t c) { return p.u < c; });
    if (it == end || it->u != u) return -1;
    return it->code;
}

void append(QByteArray& out, int code)
{
    if (code < 0x100) {
        out.append(char(code));
    } else {
        out.append(char(code >> 8));
        out.append(char(code & 0xFF));
    }
}
} // namespace

namespace cp932 {

QString decode(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The table is signed on purpose: -1 marks a byte that leads no pair.
        const int row = kLeadIndex[b]; // NOLINT(bugprone-signed-char-misuse)
        if (row < 0) {
            const char16_t u = kSingle[b];
            out.append(u == kUnmapped ? QChar(QChar::ReplacementCharacter) : QChar(u));
            continue;
        }
        if (i + 1 >= n || !isTrail(static_cast<unsigned char>(bytes[i + 1]))) {
            // A lead byte without a valid trail byte: the lead alone is invalid; the next byte
            // is read again on its own.
            out.append(QChar(QChar::ReplacementCharacter));
            continue;
        }
        const char16_t u = kDouble[row][static_cast<unsigned char>(bytes[i + 1])];
        out.append(u == kUnmapped ? QChar(QChar::ReplacementCharacter) : QChar(u));
        ++i;
    }
    return out;
}

std::optional<QByteArray> encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        const int code = codeOf(c.unicode());
        if (code < 0) return std::nullopt;
        append(out, code);
    }
    return out;
}

QByteArray encodeLossy(QStringView text, bool* ok)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        int code = codeOf(c.unicode());
        if (code < 0) {
            all = false;
            code = '?';
            // A surrogate pair is one character: one '?' for both halves.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
        append(out, code);
    }
    if (ok) *ok = all;
    return out;
}

qsizetype firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (codeOf(text[i].unicode()) < 0) return i;
    }
    return -1;
}

} // namespace cp932
