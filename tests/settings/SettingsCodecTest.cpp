// The *.in4 layout byte for byte, against a fixture written field by field here.
#include "SettingsCodec.h"
#include "Cp932.h"

#include <gtest/gtest.h>

namespace {

// Little-endian field writer for expected bytes.
struct Bytes {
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
    void text(const QByteArray& raw)
    {
        i16(int(raw.size()));
        b.append(raw);
    }
};

// Every numeric field a different value, so a field written in the wrong place shows.
SettingsImage distinctImage()
{
    SettingsImage im;
    OptionRecords& o = im.options;
    o.panel.Check1 = 1;
    o.panel.Command5 = {0x00010203, 0x00040506, 0x00070809};
    o.panel.Combo2 = 11;
    o.panel.Check2 = 1;
    o.panel.Option3 = {100, 101, 102, 103, 104, 105, 106, 107}; // by index
    o.digitParts.Command8 = {0x00111111, 0x00222222, 0x00333333};
    o.digitParts.Check3 = {200, 201, 202, 203, 204};
    o.digitParts.Combo4 = {300, 301, 302, 303, 304};
    o.chimei.Command9 = {0x00444444, 0x00555555, 0x00666666};
    o.chimei.Combo3 = 4;
    o.chimei.Check4 = 5;
    o.chimei.Combo6 = 6;
    o.chimei.Combo5 = 7;
    o.chimei.Check5 = 8;
    o.sound.Option2 = {400, 401, 402, 403};
    o.sound.Option6 = {500, 501};
    o.sound.Option7 = {600, 601};
    o.sound.Combo1 = 149;
    o.ticketPreview.chkUseSeiriPrev = 1;
    o.ticketPreview.Option4 = {700, 701, 702};
    im.ctrlData = {1, 70000, -5, 1, 1, -123456, 987654};
    im.form = {-30000, 2000000};
    for (int i = 0; i < 17; ++i)
        im.custColors[i] = 0x00100000 + i;
    for (int i = 0; i < 12; ++i)
        im.digitModes[i] = {qint16(800 + i), qint16(900 + i), qint16(1000 + i)};
    return im;
}

// The file for image as the layout prescribes, written field by field; texts given raw.
QByteArray expectedFile(const SettingsImage& im, const std::array<QByteArray, 20>& t, int count = 12)
{
    const OptionRecords& o = im.options;
    Bytes x;
    x.text(t[0]); // Text2(0)
    x.text(t[1]); // Text2(1)
    x.i16(o.panel.Check1);
    x.i32(o.panel.Command5[0]);
    x.i32(o.panel.Command5[1]);
    x.i32(o.panel.Command5[2]);
    x.i16(o.panel.Combo2);
    x.i16(o.panel.Check2);
    x.i16(o.panel.Option3[0]);
    x.i16(o.panel.Option3[1]);
    x.i16(o.panel.Option3[7]);
    x.i16(o.panel.Option3[6]);
    x.i16(o.panel.Option3[3]);
    x.i16(o.panel.Option3[2]);
    x.i16(o.panel.Option3[4]);
    x.i16(o.panel.Option3[5]);
    x.text(t[2]); // txtSelectPanel(0..2)
    x.text(t[3]);
    x.text(t[4]);
    x.i32(o.digitParts.Command8[0]);
    x.i32(o.digitParts.Command8[1]);
    x.i32(o.digitParts.Command8[2]);
    x.i16(o.digitParts.Check3[0]);
    x.i16(o.digitParts.Combo4[0]);
    x.i16(o.digitParts.Check3[4]);
    x.i16(o.digitParts.Check3[1]);
    x.i16(o.digitParts.Combo4[1]);
    x.i16(o.digitParts.Check3[2]);
    x.i16(o.digitParts.Combo4[2]);
    x.i16(o.digitParts.Check3[3]);
    x.i16(o.digitParts.Combo4[4]);
    x.i16(o.digitParts.Combo4[3]);
    x.i32(o.chimei.Command9[0]);
    x.i32(o.chimei.Command9[1]);
    x.i16(o.chimei.Combo3);
    x.i16(o.chimei.Check4);
    x.i16(o.chimei.Combo6);
    x.i32(o.chimei.Command9[2]);
    x.i16(o.chimei.Combo5);
    x.i16(o.chimei.Check5);
    x.text(t[5]); // txtSelectSound(0)
    x.text(t[6]); // txtSelectSound(1)
    x.i16(o.sound.Option2[0]);
    x.i16(o.sound.Option2[1]);
    x.i16(o.sound.Option6[0]);
    x.i16(o.sound.Option6[1]);
    x.text(t[7]); // txtSelectSound(7)
    x.i16(o.sound.Combo1);
    x.text(t[8]); // txtSelectSound(8..10)
    x.text(t[9]);
    x.text(t[10]);
    x.i16(o.sound.Option2[2]);
    x.i16(o.sound.Option2[3]);
    x.i16(o.sound.Option7[0]);
    x.i16(o.sound.Option7[1]);
    x.text(t[11]); // txtSelectSound(3..6)
    x.text(t[12]);
    x.text(t[13]);
    x.text(t[14]);
    x.i16(o.ticketPreview.chkUseSeiriPrev);
    x.text(t[15]); // txtSeiriPlgDir
    x.i16(o.ticketPreview.Option4[0]);
    x.i16(o.ticketPreview.Option4[1]);
    x.i16(o.ticketPreview.Option4[2]);
    x.text(t[16]); // Label10
    x.i16(im.ctrlData.HiddenFrame);
    x.i32(im.ctrlData.HScroll0);
    x.i32(im.ctrlData.HScroll1);
    x.i16(im.ctrlData.Check2);
    x.i16(im.ctrlData.Check4);
    x.i32(im.ctrlData.Left);
    x.i32(im.ctrlData.Top);
    x.i32(im.form.Left);
    x.i32(im.form.Top);
    for (qint32 c : im.custColors)
        x.i32(c);
    x.i16(count);
    for (const auto& e : im.digitModes) {
        x.i16(e.Shift);
        x.i16(e.zeroMode);
        x.i16(e.fillZero);
    }
    return x.b;
}

void setTexts(SettingsImage& im, const std::array<QString, 17>& s)
{
    OptionRecords& o = im.options;
    o.dataFolder.Text2 = {s[0], s[1]};
    o.panel.txtSelectPanel = {s[2], s[3], s[4]};
    o.sound.txtSelectSound[0] = s[5];
    o.sound.txtSelectSound[1] = s[6];
    o.sound.txtSelectSound[7] = s[7];
    o.sound.txtSelectSound[8] = s[8];
    o.sound.txtSelectSound[9] = s[9];
    o.sound.txtSelectSound[10] = s[10];
    for (int i = 0; i < 4; ++i)
        o.sound.txtSelectSound[3 + i] = s[11 + i];
    o.ticketPreview.txtSeiriPlgDir = s[15];
    o.ticketPreview.Label10 = s[16];
}

void expectSameImage(const SettingsImage& a, const SettingsImage& b)
{
    EXPECT_EQ(settingsfile::write(a), settingsfile::write(b));
}

TEST(SettingsCodec, EmptyTextsGiveThe320ByteLayoutFieldByField)
{
    const SettingsImage im = distinctImage();
    const QByteArray bytes = settingsfile::write(im);
    EXPECT_EQ(bytes.size(), settingsfile::kEmptyFileSize);
    EXPECT_EQ(bytes.toHex(), expectedFile(im, {}).toHex());

    const auto back = settingsfile::read(bytes);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.image.digitEntryCount, 12);
    EXPECT_EQ(settingsfile::write(back.image), bytes);
}

TEST(SettingsCodec, EachTextAddsItsCp932ByteCountInItsPlace)
{
    SettingsImage im = distinctImage();
    std::array<QString, 17> s;
    for (int i = 0; i < 17; ++i)
        s[i] = QStringLiteral("t%1").arg(i); // 2 or 3 bytes each, all different
    s[0] = QStringLiteral("運賃データ"); // 5 characters, 10 bytes
    s[16] = QStringLiteral("2009/04/05");
    s[5] = QStringLiteral("ｶﾅ①髙"); // half-width kana, NEC and IBM extensions
    setTexts(im, s);

    std::array<QByteArray, 20> raw;
    qsizetype total = 0;
    for (int i = 0; i < 17; ++i) {
        raw[i] = *cp932::encode(s[i]);
        total += raw[i].size();
    }
    EXPECT_EQ(raw[0].size(), 10);
    const QByteArray bytes = settingsfile::write(im);
    EXPECT_EQ(bytes.size(), 320 + total);
    EXPECT_EQ(bytes.toHex(), expectedFile(im, raw).toHex());

    const auto back = settingsfile::read(bytes);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.image.options.dataFolder.Text2[0], s[0]);
    EXPECT_EQ(back.image.options.sound.txtSelectSound[0], s[5]);
    EXPECT_EQ(back.image.options.ticketPreview.Label10, s[16]);
    expectSameImage(back.image, im);
}

TEST(SettingsCodec, CountIsWrittenAs12AndIgnoredOnReading)
{
    SettingsImage im = distinctImage();
    im.digitEntryCount = 3;
    const QByteArray bytes = settingsfile::write(im);
    EXPECT_EQ(bytes.mid(320 - 72 - 2, 2), QByteArray::fromHex("0c00"));

    for (int count : {0, 3, 12, 13, -1, 32767}) {
        const QByteArray file = expectedFile(distinctImage(), {}, count);
        const auto back = settingsfile::read(file);
        EXPECT_TRUE(back.complete) << count;
        EXPECT_EQ(back.image.digitEntryCount, count);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(back.image.digitModes[i],
                (DigitModeEntry {qint16(800 + i), qint16(900 + i), qint16(1000 + i)}))
                << "count " << count << " entry " << i + 1;
    }
}

TEST(SettingsCodec, AFileThatEndsEarlyLeavesZerosAndEmptyTexts)
{
    SettingsImage im = distinctImage();
    std::array<QString, 17> s;
    s[0] = QStringLiteral("ABCDEF");
    setTexts(im, s);
    const QByteArray full = settingsfile::write(im);

    struct Case {
        qsizetype length;
        QString text0;
        qint16 check1;
        qint32 form0;
    };
    // 0: nothing; 1: half a count; 5: a text cut after 3 of its 6 bytes; 9: up to Check1's
    // first byte; up to the end of the digit entries less one byte.
    const Case cases[] = {
        {0, QString(), 0, 0},
        {1, QString(), 0, 0},
        {5, QStringLiteral("ABC"), 0, 0},
        {11, QStringLiteral("ABCDEF"), 1, 0},
        {full.size() - 1, QStringLiteral("ABCDEF"), 1, -30000},
    };
    for (const Case& c : cases) {
        const auto back = settingsfile::read(QByteArrayView(full).first(c.length));
        EXPECT_FALSE(back.complete) << c.length;
        EXPECT_EQ(back.image.options.dataFolder.Text2[0], c.text0) << c.length;
        EXPECT_TRUE(back.image.options.dataFolder.Text2[1].isEmpty()) << c.length;
        EXPECT_EQ(back.image.options.panel.Check1, c.check1) << c.length;
        EXPECT_EQ(back.image.form.Left, c.form0) << c.length;
        // The last entry's fillZero lost its high byte: 1011 = 0x03F3 keeps 0xF3.
        EXPECT_EQ(back.image.digitModes[11].fillZero, c.length == full.size() - 1 ? 0xF3 : 0) << c.length;
    }
}

TEST(SettingsCodec, TextWithoutCp932FormRoundTripsBehindTheMarker)
{
    const QString cases[] = {
        QStringLiteral("/home/user/ข้อมูล/café"), // Thai and Latin-1 (Cyrillic has a CP932 form)
        QStringLiteral("C:\\데이터"), // Hangul
        QStringLiteral("\uFEFFstarts with a BOM"), // the marker's own character first
        QStringLiteral("😀/emoji"), // outside the BMP
        QStringLiteral("mixed 運賃 and ü"),
    };
    for (const QString& text : cases) {
        ASSERT_FALSE(cp932::encode(text).has_value()) << text.toStdString();
        const QByteArray stored = settingsfile::encodeText(text);
        EXPECT_TRUE(stored.startsWith("\xEF\xBB\xBF")) << text.toStdString();
        EXPECT_EQ(settingsfile::decodeText(stored), text) << text.toStdString();

        SettingsImage im = distinctImage();
        im.options.dataFolder.Text2[1] = text;
        const QByteArray bytes = settingsfile::write(im);
        EXPECT_EQ(bytes.size(), 320 + stored.size());
        const auto back = settingsfile::read(bytes);
        EXPECT_TRUE(back.complete);
        EXPECT_EQ(back.image.options.dataFolder.Text2[1], text);
        EXPECT_EQ(back.image.options.panel.Check1, 1); // the layout after it is intact
    }
    // A CP932 text is never written with the marker, and a CP932 text read as such.
    EXPECT_EQ(settingsfile::encodeText(QStringLiteral("ü")), QByteArray("\xEF\xBB\xBF\xC3\xBC"));
    EXPECT_EQ(settingsfile::encodeText(QStringLiteral("ミモザ")), *cp932::encode(QStringLiteral("ミモザ")));
}

TEST(SettingsCodec, TextLengthLimits)
{
    bool lossy = true;
    // 65535 bytes of CP932 fit exactly; one more character does not.
    const QString fits(65535, QLatin1Char('a'));
    EXPECT_EQ(settingsfile::encodeText(fits, &lossy).size(), 65535);
    EXPECT_FALSE(lossy);
    const QString over(65536, QLatin1Char('a'));
    EXPECT_EQ(settingsfile::encodeText(over, &lossy).size(), 65535);
    EXPECT_TRUE(lossy);
    // A double-byte text is cut on a character boundary.
    const QString kanji(40000, QChar(0x904B)); // 運, 2 bytes
    const QByteArray cut = settingsfile::encodeText(kanji, &lossy);
    EXPECT_TRUE(lossy);
    EXPECT_EQ(cut.size(), 65534);
    EXPECT_EQ(settingsfile::decodeText(cut), QString(32767, QChar(0x904B)));

    // The file stays readable with such a text.
    SettingsImage im = distinctImage();
    im.options.ticketPreview.Label10 = over;
    bool fileLossy = false;
    const QByteArray bytes = settingsfile::write(im, &fileLossy);
    EXPECT_TRUE(fileLossy);
    EXPECT_EQ(bytes.size(), 320 + 65535);
    const auto back = settingsfile::read(bytes);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.image.form.Top, 2000000);
}

TEST(SettingsCodec, ReadingInvalidBytesNeverFailsAndWritesBackTheSameTexts)
{
    // A text of bytes that are not CP932 (a lone lead byte, an unassigned row) decodes with
    // replacement characters; written again, it reads back as the same text.
    Bytes x;
    x.text(QByteArray("\x81", 1));
    x.text(QByteArray("\xEF\x40\xEB\x41", 4));
    const auto first = settingsfile::read(x.b);
    EXPECT_FALSE(first.complete);
    const auto second = settingsfile::read(settingsfile::write(first.image));
    EXPECT_TRUE(second.complete);
    EXPECT_EQ(second.image.options.dataFolder.Text2, first.image.options.dataFolder.Text2);
}

} // namespace
