/*
 * Sorts UTF-16 units into hiragana, katakana and pauses, and converts between the two kana by
 * their fixed distance in Unicode. isAllKana and isReading are built on these tests and differ in
 * whether pauses are let through. The functions keep no state, and the two conversions put out one
 * unit for each unit read, so positions in the text stay valid across them.
 */
#include "reading/KanaText.h"

#include <array>
#include <string_view>
#include <utility>

namespace kanatext {

bool isHiragana(char16_t c)
{
    return c >= 0x3041 && c <= 0x309F;
}

bool isKatakana(char16_t c)
{
    // Full-width katakana with ・ and ー, then the half-width forms, then the small phonetic
    // extensions.
    return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x31F0 && c <= 0x31FF);
}

bool isPause(char16_t c)
{
    // In ASCII whatever is neither digit nor letter is a pause, spaces and control characters
    // included.
    if (c < 0x80) return !((c >= u'0' && c <= u'9') || isAsciiLetter(c));
    // CJK symbols and punctuation, less the iteration and closing marks that stand for kanji
    // (々 〆 〇) and the wave dash's neighbours that are letters.
    if (c >= 0x3000 && c <= 0x303F) return c != 0x3005 && c != 0x3006 && c != 0x3007;
    if (c == 0xFF61 || c == 0xFF64 || c == 0xFF65) return true; // half-width 。、・
    if (c >= 0xFF01 && c <= 0xFF0F) return true; // full-width ！＂＃ … ／
    if (c >= 0xFF1A && c <= 0xFF20) return true; // full-width ：；＜＝＞？＠
    if (c == 0x00A0 || c == 0x2026 || c == 0x2025 || c == 0x301C || c == 0xFF5E) return true;
    return false;
}

// True for an empty text and for one of punctuation alone; isReading is false for both.
bool isAllKana(QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isHiragana(c) && !isKatakana(c) && !isPause(c)) return false;
    }
    return true;
}

bool isReading(QStringView text)
{
    if (text.isEmpty()) return false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (!isHiragana(c) && !isKatakana(c)) return false;
    }
    return true;
}

QString toKatakana(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // ぁ..ゖ and the iteration marks ゝゞ sit 0x60 below their katakana.
        if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
            out += QChar(char16_t(c + 0x60));
        else
            out += ch;
    }
    return out;
}

QString toHiragana(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The reverse of toKatakana: カ (0x30AB) becomes か (0x304B). ー and ヷ to ヺ lie outside these
        // ranges and stay as they are.
        if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
            out += QChar(char16_t(c - 0x60));
        else
            out += ch;
    }
    return out;
}

// Expects full-width katakana. ン, ッ, ー, hiragana and half-width kana are in no row and give 0,
// which callers can compare with a vowel letter without a special case.
char vowelOf(char16_t katakana)
{
    static constexpr std::array<std::pair<char, std::u16string_view>, 5> kRows = {{
        {'a', u"アカガサザタダナハバパマヤラワァャヮ"},
        {'i', u"イキギシジチヂニヒビピミリィヰ"},
        {'u', u"ウクグスズツヅヌフブプムユルゥュヴ"},
        {'e', u"エケゲセゼテデネヘベペメレェヱ"},
        {'o', u"オコゴソゾトドノホボポモヨロヲォョ"},
    }};
    for (const auto& [vowel, row] : kRows)
        if (row.find(katakana) != std::u16string_view::npos) return vowel;
    return 0;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString letterName(char16_t c)
{
    static constexpr std::array<const char16_t*, 26> kNames
        = {u"エー", u"ビー", u"シー", u"ディー", u"イー", u"エフ", u"ジー", u"エイチ", u"アイ", u"ジェー",
            u"ケー", u"エル", u"エム", u"エヌ", u"オー", u"ピー", u"キュー", u"アール", u"エス", u"ティー",
            u"ユー", u"ブイ", u"ダブリュー", u"エックス", u"ワイ", u"ゼット"};
    // Folded to upper case first, so one table serves both: c becomes C, index 2, シー. The names
    // must stay in alphabetical order; anything but a letter gives an empty text.
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    if (c < u'A' || c > u'Z') return {};
    return QString::fromUtf16(kNames[std::size_t(c - u'A')]);
}

} // namespace kanatext
