#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <map>

namespace {

struct Reference {
    std::vector<std::pair<QByteArray, char16_t>> decodes; // every valid sequence
    std::map<char16_t, QByteArray> encodes; // every character, as Windows writes it
};

const Reference& reference()
{
    static const Reference ref = [] {
        Reference r;
        QFile f(QStringLiteral(CP932_REFERENCE));
        if (!f.open(QIODevice::ReadOnly)) return r;
        while (!f.atEnd()) {
            const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
            if (parts.size() != 3) continue;
            if (parts[0] == "D")
                r.decodes.emplace_back(QByteArray::fromHex(parts[1]), char16_t(parts[2].toUInt(nullptr, 16)));
            else if (parts[0] == "E")
                r.encodes[char16_t(parts[1].toUInt(nullptr, 16))] = QByteArray::fromHex(parts[2]);
        }
        return r;
    }();
    return ref;
}

QString u(char16_t c)
{
    return QString(QChar(c));
}

} // namespace

TEST(Cp932Reference, DecodesEverySequenceAsWindows)
{
    const Reference& ref = reference();
    ASSERT_GT(ref.decodes.size(), 9000u) << "reference not read from " << CP932_REFERENCE;
    int wrong = 0;
    for (const auto& [bytes, ch] : ref.decodes) {
        const QString got = cp932::decode(bytes);
        if (got != u(ch) && ++wrong <= 10)
            ADD_FAILURE() << bytes.toHex().constData() << " -> U+" << std::hex
                          << int(got.isEmpty() ? 0 : got[0].unicode()) << " want U+" << int(ch);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Cp932Reference, EncodesEveryCharacterAsWindows)
{
    const Reference& ref = reference();
    ASSERT_GT(ref.encodes.size(), 9000u);
    int wrong = 0;
    for (const auto& [ch, bytes] : ref.encodes) {
        const std::optional<QByteArray> got = cp932::encode(u(ch));
        if ((!got || *got != bytes) && ++wrong <= 10)
            ADD_FAILURE() << "U+" << std::hex << int(ch) << " -> "
                          << (got ? got->toHex().constData() : "none") << " want "
                          << bytes.toHex().constData();
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Cp932Reference, EveryEncodingDecodesBack)
{
    for (const auto& [ch, bytes] : reference().encodes)
        ASSERT_EQ(cp932::decode(bytes), u(ch)) << bytes.toHex().constData();
}

// Characters with several codes: Windows writes JIS X 0208 over NEC row 13, NEC row 13 over the
// IBM extensions, and the IBM extensions over the NEC-selected rows ED/EE.
TEST(Cp932Encode, DuplicatesTakeTheCodeWindowsWrites)
{
    const struct {
        char16_t ch;
        const char* hex;
    } cases[] = {
        {0x2235, "81e6"}, // ∵ also 879a, fa5b
        {0xFFE2, "81ca"}, // ￢ also eef9, fa54
        {0x2252, "81e0"}, // ≒ also 8790
        {0x2160, "8754"}, // Ⅰ also fa4a
        {0x3231, "878a"}, // ㈱ also fa58
        {0x2170, "fa40"}, // ⅰ also eeef
        {0x7E8A, "fa5c"}, // 纊 also ed40
        {0x9AD9, "fbfc"}, // 髙 also eee0
        {0xFF5E, "8160"}, // ～
        {0x2460, "8740"}, // ①
        {0xFF76, "b6"}, // ｶ
        {0x0080, "80"},
        {0xF8F0, "a0"},
        {0xF8F1, "fd"},
        {0xF8F2, "fe"},
        {0xF8F3, "ff"},
    };
    for (const auto& c : cases) {
        const auto got = cp932::encode(u(c.ch));
        ASSERT_TRUE(got.has_value()) << std::hex << int(c.ch);
        EXPECT_EQ(got->toHex(), QByteArray(c.hex)) << std::hex << int(c.ch);
    }
}

TEST(Cp932Decode, SingleBytesAndControlsPassAsWindowsHasThem)
{
    // Control bytes stay themselves (no rotation of 1A/1C/7F); 80, A0, FD-FF map to their
    // Windows characters.
    EXPECT_EQ(cp932::decode(QByteArray::fromHex("1a1c7f")), QStringLiteral("\x1a\x1c\x7f"));
    EXPECT_EQ(cp932::decode(QByteArray::fromHex("80a0fdfeff")),
        QString::fromUtf16(u"\u0080\uf8f0\uf8f1\uf8f2\uf8f3"));
    EXPECT_EQ(cp932::decode(QByteArray::fromHex("5c7e")), QStringLiteral("\\~"));
}

TEST(Cp932Decode, InvalidBytesBecomeReplacementAndNeverStop)
{
    const QChar r = QChar::ReplacementCharacter;
    const struct {
        const char* hex;
        QString want;
    } cases[] = {
        {"81", QString(r)}, // lead byte at the end
        {"8120", QString(r) + u' '}, // lead before a byte that cannot trail
        {"817f41", QString(r) + QChar(0x7f) + u'A'}, // 7F is no trail byte
        {"81fd", QString(r) + QChar(0xf8f1)}, // FD is no trail byte but a character
        {"854041", QString(r) + u'A'}, // an unmapped pair is one character
        {"eb40", QString(r)}, // an unmapped lead row
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp932::decode(QByteArray::fromHex(c.hex)), c.want) << c.hex;
    }
    // 83 after the lead 81 is its trail byte (＜), not the lead of 83 41.
    EXPECT_EQ(cp932::decode(QByteArray::fromHex("41818341")), QStringLiteral("A") + QChar(0xff1c) + u'A');
    // A long stream with a broken byte in the middle decodes to its end.
    QByteArray big = QByteArray(5000, 'a') + QByteArray::fromHex("810a") + QByteArray(5000, 'b');
    const QString got = cp932::decode(big);
    ASSERT_EQ(got.size(), 10002);
    EXPECT_EQ(got[5000], r);
    EXPECT_EQ(got[5001], u'\n');
    EXPECT_EQ(got.back(), u'b');
    EXPECT_TRUE(cp932::decode(QByteArrayView()).isEmpty());
}

TEST(Cp932Encode, CharactersWithoutFormAreReported)
{
    const QString text
        = QStringLiteral("バス") + QChar(0x301c) + QStringLiteral("停"); // WAVE DASH has no form
    EXPECT_FALSE(cp932::encode(text).has_value());
    EXPECT_EQ(cp932::firstUnencodable(text), 2);
    EXPECT_EQ(cp932::firstUnencodable(QStringLiteral("次は、駅前です。")), -1);
    EXPECT_EQ(cp932::firstUnencodable(QString()), -1);

    bool ok = true;
    EXPECT_EQ(
        cp932::encodeLossy(text, &ok), QByteArray::fromHex("836f8358") + '?' + QByteArray::fromHex("92e2"));
    EXPECT_FALSE(ok);
    // An emoji (a surrogate pair) is one character: one '?'.
    const QString emoji = QStringLiteral("A") + QString::fromUtf16(u"\U0001F68C") + QStringLiteral("B");
    EXPECT_EQ(cp932::encodeLossy(emoji, &ok), QByteArray("A?B"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(cp932::firstUnencodable(emoji), 1);
    EXPECT_EQ(cp932::encodeLossy(QStringLiteral("ｶﾅ漢"), &ok), QByteArray::fromHex("b6c58abf"));
    EXPECT_TRUE(ok);
    // U+FFFD (what an invalid byte decoded to) has no form either.
    EXPECT_FALSE(cp932::encode(QString(QChar::ReplacementCharacter)).has_value());
}
