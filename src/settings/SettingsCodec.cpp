/*
 * Turns a SettingsImage into the file's bytes and back by walking the schema's fields in order, so
 * the position of a row alone decides where its value lies. The form of a row picks the width: 16
 * bits, 32 bits, or a counted text. Writer and Reader are the two halves of that walk and must
 * treat each form alike, or every later field shifts. Texts pass through encodeText and
 * decodeText, while trouble is gathered in one flag on each side, for cut texts and for missing
 * bytes.
 */
#include "settings/SettingsCodec.h"

#include "platform/Cp932.h"

#include <QStringDecoder>
#include <QtEndian>

namespace settingsfile {
namespace {

const QByteArray kUtf8Marker = QByteArrayLiteral("\xEF\xBB\xBF");

class Writer {
public:
    void i16(qint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_out.append(b, 2);
    }
    void i32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void text(const QString& t)
    {
        bool cut = false;
        const QByteArray bytes = encodeText(t, &cut);
        // Once set, the flag stays set: encodeText resets its own flag for each text, so a later
        // text that fits must not hide an earlier cut.
        m_lossy = m_lossy || cut;
        // The cast loses nothing, because encodeText returns at most kMaxTextBytes (65535) bytes.
        const quint16 n = static_cast<quint16>(bytes.size());
        char b[2];
        qToLittleEndian(n, b);
        m_out.append(b, 2);
        m_out.append(bytes);
    }
    QByteArray m_out;
    bool m_lossy = false;
};

// Reads little-endian fields; behind the end every byte reads as zero, so a short file leaves
// zeros and empty texts.
class Reader {
public:
    explicit Reader(QByteArrayView in)
        : m_in(in)
    {
    }
    // The position moves on even behind the end, so later fields also read as zero. With only the
    // byte 34 left, bytes(2) gives 0x0034 and marks the input short.
    quint32 bytes(int n)
    {
        quint32 v = 0;
        for (int k = 0; k < n; ++k) {
            if (m_pos < m_in.size())
                v |= quint32(quint8(m_in[m_pos])) << (8 * k);
            else
                m_short = true;
            ++m_pos;
        }
        return v;
    }
    // Going through 16 bits brings the sign back: FF FF reads as -1, not 65535.
    qint16 i16() { return static_cast<qint16>(static_cast<quint16>(bytes(2))); }
    qint32 i32() { return static_cast<qint32>(bytes(4)); }
    QString text()
    {
        // A count larger than what is left yields the bytes there are. With count 10 and 4 bytes
        // left, 4 are decoded and m_pos ends 6 behind the end, where start is clamped so that
        // sliced stays in range.
        const quint16 n = static_cast<quint16>(bytes(2));
        const qsizetype start = qMin(m_pos, m_in.size());
        const qsizetype avail = qMax<qsizetype>(0, qMin<qsizetype>(n, m_in.size() - start));
        if (avail < n) m_short = true;
        m_pos += n;
        return decodeText(m_in.sliced(start, avail));
    }
    bool isShort() const { return m_short; }

private:
    QByteArrayView m_in;
    qsizetype m_pos = 0;
    bool m_short = false;
};

} // namespace

QByteArray encodeText(const QString& text, bool* lossy)
{
    if (lossy) *lossy = false;
    if (auto cp = cp932::encode(text); cp && cp->size() <= kMaxTextBytes) return *cp;
    // Text that CP932 can hold but that is too long skips the UTF-8 form and goes straight to the
    // cut.
    if (cp932::firstUnencodable(text) >= 0) {
        const QByteArray utf8 = text.toUtf8();
        if (utf8.size() + kUtf8Marker.size() <= kMaxTextBytes) return kUtf8Marker + utf8;
    }
    // Neither form fits the 16-bit count: keep what fits, on a character boundary.
    if (lossy) *lossy = true;
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray one = cp932::encodeLossy(QStringView(text).sliced(i, len));
        // Pieces are added whole, so a two-byte character that meets 65534 stored bytes is left
        // out rather than split.
        if (out.size() + one.size() > kMaxTextBytes) break;
        out.append(one);
        i += len;
    }
    return out;
}

QString decodeText(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView(kUtf8Marker))) {
        // Keep a U+FEFF that the text itself starts with (fromUtf8 would drop it).
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(bytes.sliced(kUtf8Marker.size()));
    }
    return cp932::decode(bytes);
}

QByteArray write(const SettingsImage& image, bool* lossy)
{
    Writer w;
    const auto fields = settingsschema::fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const SettingsField& f = fields[i];
        // A constant field ignores the image, so a different number read from a file is not
        // written back.
        const qint32 number = f.isConstant ? f.constant : image.number(i);
        switch (f.form) {
        case SettingsField::Form::Text:
            w.text(image.text(i));
            break;
        case SettingsField::Form::Colour:
        case SettingsField::Form::Long:
            w.i32(number);
            break;
        case SettingsField::Form::Check:
        case SettingsField::Form::Option:
        case SettingsField::Form::Index:
        case SettingsField::Form::Integer:
            w.i16(static_cast<qint16>(number));
            break;
        }
    }
    if (lossy) *lossy = w.m_lossy;
    return w.m_out;
}

ReadResult read(QByteArrayView bytes)
{
    Reader r(bytes);
    ReadResult result;
    const auto fields = settingsschema::fields();
    // The count before the digit entries is stored like any other number and does not steer this
    // loop.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        switch (fields[i].form) {
        case SettingsField::Form::Text:
            result.image.setText(i, r.text());
            break;
        case SettingsField::Form::Colour:
        case SettingsField::Form::Long:
            result.image.setNumber(i, r.i32());
            break;
        case SettingsField::Form::Check:
        case SettingsField::Form::Option:
        case SettingsField::Form::Index:
        case SettingsField::Form::Integer:
            result.image.setNumber(i, r.i16());
            break;
        }
    }
    result.complete = !r.isShort();
    return result;
}

} // namespace settingsfile
