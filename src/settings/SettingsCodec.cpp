#include "SettingsCodec.h"

#include "Cp932.h"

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
        m_lossy = m_lossy || cut;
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
    qint16 i16() { return static_cast<qint16>(static_cast<quint16>(bytes(2))); }
    qint32 i32() { return static_cast<qint32>(bytes(4)); }
    QString text()
    {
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
    const OptionRecords& o = image.options;

    // DataFolderInfo
    w.text(o.dataFolder.Text2[0]);
    w.text(o.dataFolder.Text2[1]);

    // PanelInfo
    const PanelInfo& p = o.panel;
    w.i16(p.Check1);
    for (qint32 c : p.Command5)
        w.i32(c);
    w.i16(p.Combo2);
    w.i16(p.Check2);
    for (int i : {0, 1, 7, 6, 3, 2, 4, 5})
        w.i16(p.Option3[i]);
    for (const QString& t : p.txtSelectPanel)
        w.text(t);

    // DigitPartsInfo
    const DigitPartsInfo& d = o.digitParts;
    for (qint32 c : d.Command8)
        w.i32(c);
    w.i16(d.Check3[0]);
    w.i16(d.Combo4[0]);
    w.i16(d.Check3[4]);
    w.i16(d.Check3[1]);
    w.i16(d.Combo4[1]);
    w.i16(d.Check3[2]);
    w.i16(d.Combo4[2]);
    w.i16(d.Check3[3]);
    w.i16(d.Combo4[4]);
    w.i16(d.Combo4[3]);

    // StopNameInfo
    const StopNameInfo& c = o.chimei;
    w.i32(c.Command9[0]);
    w.i32(c.Command9[1]);
    w.i16(c.Combo3);
    w.i16(c.Check4);
    w.i16(c.Combo6);
    w.i32(c.Command9[2]);
    w.i16(c.Combo5);
    w.i16(c.Check5);

    // SoundInfo
    const SoundInfo& s = o.sound;
    w.text(s.txtSelectSound[0]);
    w.text(s.txtSelectSound[1]);
    w.i16(s.Option2[0]);
    w.i16(s.Option2[1]);
    w.i16(s.Option6[0]);
    w.i16(s.Option6[1]);
    w.text(s.txtSelectSound[7]);
    w.i16(s.Combo1);
    for (int i : {8, 9, 10})
        w.text(s.txtSelectSound[i]);
    w.i16(s.Option2[2]);
    w.i16(s.Option2[3]);
    w.i16(s.Option7[0]);
    w.i16(s.Option7[1]);
    for (int i : {3, 4, 5, 6})
        w.text(s.txtSelectSound[i]);

    // TicketPreviewInfo
    const TicketPreviewInfo& t = o.ticketPreview;
    w.i16(t.chkUseSeiriPrev);
    w.text(t.txtSeiriPlgDir);
    for (qint16 v : t.Option4)
        w.i16(v);
    w.text(t.Label10);

    // ConsoleState
    const ConsoleState& k = image.ctrlData;
    w.i16(k.HiddenFrame);
    w.i32(k.HScroll0);
    w.i32(k.HScroll1);
    w.i16(k.Check2);
    w.i16(k.Check4);
    w.i32(k.Left);
    w.i32(k.Top);

    // BoardPosition
    w.i32(image.form.Left);
    w.i32(image.form.Top);

    for (qint32 v : image.custColors)
        w.i32(v);

    w.i16(kDigitEntries);
    for (const DigitModeEntry& e : image.digitModes) {
        w.i16(e.Shift);
        w.i16(e.zeroMode);
        w.i16(e.fillZero);
    }

    if (lossy) *lossy = w.m_lossy;
    return w.m_out;
}

ReadResult read(QByteArrayView bytes)
{
    Reader r(bytes);
    ReadResult result;
    SettingsImage& image = result.image;
    OptionRecords& o = image.options;

    o.dataFolder.Text2[0] = r.text();
    o.dataFolder.Text2[1] = r.text();

    PanelInfo& p = o.panel;
    p.Check1 = r.i16();
    for (qint32& c : p.Command5)
        c = r.i32();
    p.Combo2 = r.i16();
    p.Check2 = r.i16();
    for (int i : {0, 1, 7, 6, 3, 2, 4, 5})
        p.Option3[i] = r.i16();
    for (QString& t : p.txtSelectPanel)
        t = r.text();

    DigitPartsInfo& d = o.digitParts;
    for (qint32& c : d.Command8)
        c = r.i32();
    d.Check3[0] = r.i16();
    d.Combo4[0] = r.i16();
    d.Check3[4] = r.i16();
    d.Check3[1] = r.i16();
    d.Combo4[1] = r.i16();
    d.Check3[2] = r.i16();
    d.Combo4[2] = r.i16();
    d.Check3[3] = r.i16();
    d.Combo4[4] = r.i16();
    d.Combo4[3] = r.i16();

    StopNameInfo& c = o.chimei;
    c.Command9[0] = r.i32();
    c.Command9[1] = r.i32();
    c.Combo3 = r.i16();
    c.Check4 = r.i16();
    c.Combo6 = r.i16();
    c.Command9[2] = r.i32();
    c.Combo5 = r.i16();
    c.Check5 = r.i16();

    SoundInfo& s = o.sound;
    s.txtSelectSound[0] = r.text();
    s.txtSelectSound[1] = r.text();
    s.Option2[0] = r.i16();
    s.Option2[1] = r.i16();
    s.Option6[0] = r.i16();
    s.Option6[1] = r.i16();
    s.txtSelectSound[7] = r.text();
    s.Combo1 = r.i16();
    for (int i : {8, 9, 10})
        s.txtSelectSound[i] = r.text();
    s.Option2[2] = r.i16();
    s.Option2[3] = r.i16();
    s.Option7[0] = r.i16();
    s.Option7[1] = r.i16();
    for (int i : {3, 4, 5, 6})
        s.txtSelectSound[i] = r.text();

    TicketPreviewInfo& t = o.ticketPreview;
    t.chkUseSeiriPrev = r.i16();
    t.txtSeiriPlgDir = r.text();
    for (qint16& v : t.Option4)
        v = r.i16();
    t.Label10 = r.text();

    ConsoleState& k = image.ctrlData;
    k.HiddenFrame = r.i16();
    k.HScroll0 = r.i32();
    k.HScroll1 = r.i32();
    k.Check2 = r.i16();
    k.Check4 = r.i16();
    k.Left = r.i32();
    k.Top = r.i32();

    image.form.Left = r.i32();
    image.form.Top = r.i32();

    for (qint32& v : image.custColors)
        v = r.i32();

    image.digitEntryCount = r.i16();
    for (DigitModeEntry& e : image.digitModes) {
        e.Shift = r.i16();
        e.zeroMode = r.i16();
        e.fillZero = r.i16();
    }

    result.complete = !r.isShort();
    return result;
}

} // namespace settingsfile
