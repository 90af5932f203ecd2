// The *.in4 layout byte for byte, against a fixture written field by field here.
#include "settings/SettingsCodec.h"
#include "platform/Cp932.h"
#include "settings/SettingsValues.h"
#include "tests/support/SettingsFieldAt.h"

#include "tests/support/LittleEndianBytes.h"

#include <gtest/gtest.h>

namespace {

using Bytes = LittleEndianBytes;

// Builds the field name of one element of a control array: indexed("Option3", 7) gives
// "Option3(7)".
QString indexed(const char* control, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(i);
}

// Every numeric field a different value, so a field written in the wrong place shows.
SettingsImage distinctImage()
{
    // Apart from telling the fields apart, some values test the width and sign of a field: 70000
    // does not fit in 16 bits, and the negative positions must come back negative.
    SettingsImage im;
    // A generic lambda, because the names arrive both as string literals and as QString.
    auto set = [&im](const auto& name, qint32 value) { im.setNumber(fieldAt(name), value); };
    set("Check1", 1);
    set("Command5(0)", 0x00010203);
    set("Command5(1)", 0x00040506);
    set("Command5(2)", 0x00070809);
    set("Combo2", 11);
    set("Check2", 1);
    // The file does not store these buttons in index order. With 100 + index, the third value in
    // the file has to be 107, for Option3(7).
    for (int i = 0; i < 8; ++i)
        set(indexed("Option3", i), 100 + i); // by index
    set("Command8(0)", 0x00111111);
    set("Command8(1)", 0x00222222);
    set("Command8(2)", 0x00333333);
    for (int i = 0; i < 5; ++i) {
        set(indexed("Check3", i), 200 + i);
        set(indexed("Combo4", i), 300 + i);
    }
    set("Command9(0)", 0x00444444);
    set("Command9(1)", 0x00555555);
    set("Command9(2)", 0x00666666);
    set("Combo3", 4);
    set("Check4", 5);
    set("Combo6", 6);
    set("Combo5", 7);
    set("Check5", 8);
    for (int i = 0; i < 4; ++i)
        set(indexed("Option2", i), 400 + i);
    set("Option6(0)", 500);
    set("Option6(1)", 501);
    set("Option7(0)", 600);
    set("Option7(1)", 601);
    set("Combo1", 149);
    set("chkUseSeiriPrev", 1);
    for (int i = 0; i < 3; ++i)
        set(indexed("Option4", i), 700 + i);
    set("frmCtl.HiddenFrame", 1);
    set("frmCtl.HScroll1(0)", 70000);
    set("frmCtl.HScroll1(1)", -5);
    set("frmCtl.Check2", 1);
    set("frmCtl.Check4", 1);
    set("frmCtl.Left", -123456);
    set("frmCtl.Top", 987654);
    set("Form1.Left", -30000);
    set("Form1.Top", 2000000);
    for (int i = 0; i < 17; ++i)
        set(indexed("CustColors", i), 0x00100000 + i);
    // Names count from 1 while the values count from 0: entry 1 holds 800, 900 and 1000, entry 12
    // holds 811, 911 and 1011.
    for (int i = 0; i < 12; ++i) {
        const QString digit = indexed("Form1.Degit", i + 1);
        set(digit + QStringLiteral(".Shift"), 800 + i);
        set(digit + QStringLiteral(".ZeroMode"), 900 + i);
        set(digit + QStringLiteral(".FillZero"), 1000 + i);
    }
    return im;
}

// The file for image as the layout prescribes, written field by field; texts given raw.
QByteArray expectedFile(const SettingsImage& im, const std::array<QByteArray, 20>& t, int count = 12)
{
    // Looks each number up by name, so the sequence of calls below is the sole statement of the
    // order in the file.
    auto n = [&im](const auto& name) { return im.number(fieldAt(name)); };
    Bytes x;
    // Each text is a 16-bit byte count followed by its bytes. Slots 0 to 16 of t are used; passing
    // {} makes every text empty, leaving just the counts.
    x.text(t[0]); // Text2(0)
    x.text(t[1]); // Text2(1)
    x.i16(n("Check1"));
    x.i32(n("Command5(0)"));
    x.i32(n("Command5(1)"));
    x.i32(n("Command5(2)"));
    x.i16(n("Combo2"));
    x.i16(n("Check2"));
    // Stored in the order 0, 1, 7, 6, 3, 2, 4, 5: first the pair for the picture source, then one
    // built-in and user-file pair for each state.
    x.i16(n("Option3(0)"));
    x.i16(n("Option3(1)"));
    x.i16(n("Option3(7)"));
    x.i16(n("Option3(6)"));
    x.i16(n("Option3(3)"));
    x.i16(n("Option3(2)"));
    x.i16(n("Option3(4)"));
    x.i16(n("Option3(5)"));
    x.text(t[2]); // txtSelectPanel(0..2)
    x.text(t[3]);
    x.text(t[4]);
    x.i32(n("Command8(0)"));
    x.i32(n("Command8(1)"));
    x.i32(n("Command8(2)"));
    // Check boxes and lists alternate, but not by index: Check3(4) follows Combo4(0), and
    // Combo4(4) comes before Combo4(3).
    x.i16(n("Check3(0)"));
    x.i16(n("Combo4(0)"));
    x.i16(n("Check3(4)"));
    x.i16(n("Check3(1)"));
    x.i16(n("Combo4(1)"));
    x.i16(n("Check3(2)"));
    x.i16(n("Combo4(2)"));
    x.i16(n("Check3(3)"));
    x.i16(n("Combo4(4)"));
    x.i16(n("Combo4(3)"));
    x.i32(n("Command9(0)"));
    x.i32(n("Command9(1)"));
    x.i16(n("Combo3"));
    x.i16(n("Check4"));
    x.i16(n("Combo6"));
    // The third colour stands apart from the first two, between Combo6 and Combo5.
    x.i32(n("Command9(2)"));
    x.i16(n("Combo5"));
    x.i16(n("Check5"));
    x.text(t[5]); // txtSelectSound(0)
    x.text(t[6]); // txtSelectSound(1)
    x.i16(n("Option2(0)"));
    x.i16(n("Option2(1)"));
    x.i16(n("Option6(0)"));
    x.i16(n("Option6(1)"));
    // The sounds are out of index order as well: 0 and 1, then 7 to 10 with Combo1 after 7, and 3
    // to 6 last. Index 2 has no place in the file.
    x.text(t[7]); // txtSelectSound(7)
    x.i16(n("Combo1"));
    x.text(t[8]); // txtSelectSound(8..10)
    x.text(t[9]);
    x.text(t[10]);
    x.i16(n("Option2(2)"));
    x.i16(n("Option2(3)"));
    x.i16(n("Option7(0)"));
    x.i16(n("Option7(1)"));
    x.text(t[11]); // txtSelectSound(3..6)
    x.text(t[12]);
    x.text(t[13]);
    x.text(t[14]);
    x.i16(n("chkUseSeiriPrev"));
    x.text(t[15]); // txtSeiriPlgDir
    x.i16(n("Option4(0)"));
    x.i16(n("Option4(1)"));
    x.i16(n("Option4(2)"));
    x.text(t[16]); // Label10
    x.i16(n("frmCtl.HiddenFrame"));
    x.i32(n("frmCtl.HScroll1(0)"));
    x.i32(n("frmCtl.HScroll1(1)"));
    x.i16(n("frmCtl.Check2"));
    x.i16(n("frmCtl.Check4"));
    x.i32(n("frmCtl.Left"));
    x.i32(n("frmCtl.Top"));
    x.i32(n("Form1.Left"));
    x.i32(n("Form1.Top"));
    for (int i = 0; i < 17; ++i)
        x.i32(n(indexed("CustColors", i)));
    x.i16(count);
    // Twelve entries are written whatever count says, which lets a test pair a wrong count with a
    // full set of entries.
    for (int i = 1; i <= 12; ++i) {
        const QString digit = indexed("Form1.Degit", i);
        x.i16(n(digit + QStringLiteral(".Shift")));
        x.i16(n(digit + QStringLiteral(".ZeroMode")));
        x.i16(n(digit + QStringLiteral(".FillZero")));
    }
    return x.b;
}

// Sets the 17 texts in the order of the file, so that s[i] here and slot i of the raw texts given
// to expectedFile are the same text.
void setTexts(SettingsImage& im, const std::array<QString, 17>& s)
{
    const char* const names[17] = {"Text2(0)", "Text2(1)", "txtSelectPanel(0)", "txtSelectPanel(1)",
        "txtSelectPanel(2)", "txtSelectSound(0)", "txtSelectSound(1)", "txtSelectSound(7)",
        "txtSelectSound(8)", "txtSelectSound(9)", "txtSelectSound(10)", "txtSelectSound(3)",
        "txtSelectSound(4)", "txtSelectSound(5)", "txtSelectSound(6)", "txtSeiriPlgDir", "Label10"};
    for (int i = 0; i < 17; ++i)
        im.setText(fieldAt(names[i]), s[i]);
}

// Compares the written bytes instead of the images, because writing sets the entry count to 12. An
// image that was read carries that 12, while distinctImage leaves the count unset.
void expectSameImage(const SettingsImage& a, const SettingsImage& b)
{
    EXPECT_EQ(settingsfile::write(a), settingsfile::write(b));
}

TEST(SettingsCodec, EmptyTextsGiveThe320ByteLayoutFieldByField)
{
    const SettingsImage im = distinctImage();
    const QByteArray bytes = settingsfile::write(im);
    // The size adds up from the layout above: 17 text counts of 2 bytes (34), 79 numbers of 2
    // bytes (158) and 32 numbers of 4 bytes (128) make 320.
    EXPECT_EQ(bytes.size(), settingsfile::kEmptyFileSize);
    // Compared as hex so that a mismatch is readable in the test output.
    EXPECT_EQ(bytes.toHex(), expectedFile(im, {}).toHex());

    const auto back = settingsfile::read(bytes);
    EXPECT_TRUE(back.complete);
    // distinctImage sets no count, so this 12 was supplied by the writer.
    EXPECT_EQ(back.image.number(fieldAt("DegitModeInfo.Count")), 12);
    EXPECT_EQ(settingsfile::write(back.image), bytes);
}

TEST(SettingsCodec, EachTextAddsItsCp932ByteCountInItsPlace)
{
    // Texts of different lengths shift every field behind them, so a count in characters instead
    // of bytes would upset the rest of the file.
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
        // Dereferencing is valid because all these texts have a CP932 form; encode returns an
        // empty optional for one that has not.
        raw[i] = *cp932::encode(s[i]);
        total += raw[i].size();
    }
    EXPECT_EQ(raw[0].size(), 10);
    const QByteArray bytes = settingsfile::write(im);
    // The texts add 60 bytes: 10 + 10 + 6 for the three special ones, 8 of 2 bytes and 6 of 3
    // bytes. The file is 380 bytes long.
    EXPECT_EQ(bytes.size(), 320 + total);
    EXPECT_EQ(bytes.toHex(), expectedFile(im, raw).toHex());

    const auto back = settingsfile::read(bytes);
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.image.text(fieldAt("Text2(0)")), s[0]);
    EXPECT_EQ(back.image.text(fieldAt("txtSelectSound(0)")), s[5]);
    EXPECT_EQ(back.image.text(fieldAt("Label10")), s[16]);
    expectSameImage(back.image, im);
}

TEST(SettingsCodec, CountIsWrittenAs12AndIgnoredOnReading)
{
    SettingsImage im = distinctImage();
    im.setNumber(fieldAt("DegitModeInfo.Count"), 3);
    const QByteArray bytes = settingsfile::write(im);
    // The count sits just before the digit entries, which fill the last 12 x 3 x 2 = 72 bytes.
    // That puts it at offset 246, and 0c00 is 12 in little-endian order, not the 3 set in the
    // image.
    EXPECT_EQ(bytes.mid(320 - 72 - 2, 2), QByteArray::fromHex("0c00"));

    // Counts below, at and above 12, and a negative one. The reader keeps the number as found but
    // takes twelve entries regardless, so no count can make it read too few or too many.
    for (int count : {0, 3, 12, 13, -1, 32767}) {
        const QByteArray file = expectedFile(distinctImage(), {}, count);
        const auto back = settingsfile::read(file);
        EXPECT_TRUE(back.complete) << count;
        EXPECT_EQ(back.image.number(fieldAt("DegitModeInfo.Count")), count);
        const DigitModes modes = settingsschema::valuesOf(back.image).digitModes;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(modes[i], (DigitModeEntry {qint16(800 + i), qint16(900 + i), qint16(1000 + i)}))
                << "count " << count << " entry " << i + 1;
    }
}

TEST(SettingsCodec, AFileThatEndsEarlyLeavesZerosAndEmptyTexts)
{
    SettingsImage im = distinctImage();
    std::array<QString, 17> s;
    s[0] = QStringLiteral("ABCDEF");
    setTexts(im, s);
    // 326 bytes: the 320 of an empty layout plus the six of "ABCDEF".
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
    // Traced for length 11: 2 count bytes and 6 letters, then 2 bytes for the empty second text,
    // take up 10. The one byte left is the low byte of Check1, which already gives 1. At length 5
    // the count says 6 but three letters follow, so "ABC" is kept.
    for (const Case& c : cases) {
        const auto back = settingsfile::read(QByteArrayView(full).first(c.length));
        EXPECT_FALSE(back.complete) << c.length;
        EXPECT_EQ(back.image.text(fieldAt("Text2(0)")), c.text0) << c.length;
        EXPECT_TRUE(back.image.text(fieldAt("Text2(1)")).isEmpty()) << c.length;
        EXPECT_EQ(back.image.number(fieldAt("Check1")), c.check1) << c.length;
        // Zero except in the last case, the one long enough to reach the window position.
        EXPECT_EQ(back.image.number(fieldAt("Form1.Left")), c.form0) << c.length;
        // The last entry's fillZero lost its high byte: 1011 = 0x03F3 keeps 0xF3.
        EXPECT_EQ(
            back.image.number(fieldAt("Form1.Degit(12).FillZero")), c.length == full.size() - 1 ? 0xF3 : 0)
            << c.length;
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
    // Such a text is stored as the bytes EF BB BF followed by its UTF-8 form, and the reader tells
    // the two encodings apart by that start.
    for (const QString& text : cases) {
        // Checks the premise first: a text that CP932 could encode would take the other path and
        // prove nothing here.
        ASSERT_FALSE(cp932::encode(text).has_value()) << text.toStdString();
        const QByteArray stored = settingsfile::encodeText(text);
        EXPECT_TRUE(stored.startsWith("\xEF\xBB\xBF")) << text.toStdString();
        EXPECT_EQ(settingsfile::decodeText(stored), text) << text.toStdString();

        SettingsImage im = distinctImage();
        im.setText(fieldAt("Text2(1)"), text);
        const QByteArray bytes = settingsfile::write(im);
        // The other 16 texts are empty, so the growth is the marker and the UTF-8 bytes of this
        // one text.
        EXPECT_EQ(bytes.size(), 320 + stored.size());
        const auto back = settingsfile::read(bytes);
        EXPECT_TRUE(back.complete);
        EXPECT_EQ(back.image.text(fieldAt("Text2(1)")), text);
        EXPECT_EQ(back.image.number(fieldAt("Check1")), 1); // the layout after it is intact
    }
    // A CP932 text is never written with the marker, and a CP932 text read as such.
    EXPECT_EQ(settingsfile::encodeText(QStringLiteral("ü")), QByteArray("\xEF\xBB\xBF\xC3\xBC"));
    EXPECT_EQ(settingsfile::encodeText(QStringLiteral("ミモザ")), *cp932::encode(QStringLiteral("ミモザ")));
}

TEST(SettingsCodec, TextLengthLimits)
{
    // Starts as true so that the EXPECT_FALSE below shows encodeText clearing the flag, not just
    // leaving it alone.
    bool lossy = true;
    // 65535 bytes of CP932 fit exactly; one more character does not.
    const QString fits(65535, QLatin1Char('a'));
    // 65535 is the largest length the 16-bit count can express.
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
    im.setText(fieldAt("Label10"), over);
    bool fileLossy = false;
    const QByteArray bytes = settingsfile::write(im, &fileLossy);
    EXPECT_TRUE(fileLossy);
    EXPECT_EQ(bytes.size(), 320 + 65535);
    const auto back = settingsfile::read(bytes);
    EXPECT_TRUE(back.complete);
    // This field lies behind the shortened text. Reading it correctly shows that the stored count
    // matches the bytes really written.
    EXPECT_EQ(back.image.number(fieldAt("Form1.Top")), 2000000);
}

TEST(SettingsCodec, ReadingInvalidBytesNeverFailsAndWritesBackTheSameTexts)
{
    // A text of bytes that are not CP932 (a lone lead byte, an unassigned row) decodes with
    // replacement characters; written again, it reads back as the same text.
    Bytes x;
    // 0x81 opens a two-byte character, but the text ends there, so its second byte is absent.
    x.text(QByteArray("\x81", 1));
    x.text(QByteArray("\xEF\x40\xEB\x41", 4));
    const auto first = settingsfile::read(x.b);
    // Incomplete because the input ends after two texts, 9 bytes in all. The invalid bytes are not
    // the reason.
    EXPECT_FALSE(first.complete);
    // Writing the image produces the full layout, with zeros and empty texts for whatever was not
    // read, hence complete the second time.
    const auto second = settingsfile::read(settingsfile::write(first.image));
    EXPECT_TRUE(second.complete);
    // The texts are compared, not the bytes: the original invalid bytes are not kept, but the
    // decoded text no longer changes after the first reading.
    EXPECT_EQ(second.image.text(fieldAt("Text2(0)")), first.image.text(fieldAt("Text2(0)")));
    EXPECT_EQ(second.image.text(fieldAt("Text2(1)")), first.image.text(fieldAt("Text2(1)")));
}

} // namespace
