#include "reading/NumberReading.h"

#include <QList>
#include <algorithm>
#include <array>

namespace numberreading {
namespace {

// What a number's reading ends in, which decides the sound changes of a counter after it:
// the ones digit 1..9, or the unit 10, 100, 1000, 10000 (and above) with nothing after it.
enum Ending : int { kZero = 0, kTen = 10, kHundred = 100, kThousand = 1000, kMyriad = 10000 };

// The ending travels with the kana, so a counter need not take the value apart again: 20 is ニジュー
// with kTen, 21 is ニジューイチ with 1.
struct Spoken {
    QString kana;
    int ending = kZero;
};

constexpr std::array<const char16_t*, 10> kDigits
    = {u"ゼロ", u"イチ", u"ニ", u"サン", u"ヨン", u"ゴ", u"ロク", u"ナナ", u"ハチ", u"キュー"};

// d must be 0 to 9, as it indexes the table directly.
QString digit(int d)
{
    return QString::fromUtf16(kDigits[std::size_t(d)]);
}

// 1 .. 9999 (a group of four digits); bigThousand: 1000 of a higher group is イッセン.
Spoken sayGroup(int n, bool bigThousand)
{
    Spoken s;
    // 3608 splits into 3, 6, 0 and 8 and becomes サンゼンロッピャクハチ; a zero place adds nothing.
    const int thousands = n / 1000;
    const int hundreds = n / 100 % 10;
    const int tens = n / 10 % 10;
    const int ones = n % 10;
    if (thousands > 0) {
        // 1000 alone is セン, but before a higher unit it is イッセン: 10,000,000 is イッセンマン.
        if (thousands == 1)
            s.kana += bigThousand ? QStringLiteral("イッセン") : QStringLiteral("セン");
        else if (thousands == 3)
            s.kana += QStringLiteral("サンゼン");
        else if (thousands == 8)
            s.kana += QStringLiteral("ハッセン");
        else
            s.kana += digit(thousands) + QStringLiteral("セン");
        // Each non-zero place overwrites the ending, so the lowest one remains: 1200 ends in
        // kHundred, 1205 in 5.
        s.ending = kThousand;
    }
    if (hundreds > 0) {
        if (hundreds == 1)
            s.kana += QStringLiteral("ヒャク");
        else if (hundreds == 3)
            s.kana += QStringLiteral("サンビャク");
        else if (hundreds == 6)
            s.kana += QStringLiteral("ロッピャク");
        else if (hundreds == 8)
            s.kana += QStringLiteral("ハッピャク");
        else
            s.kana += digit(hundreds) + QStringLiteral("ヒャク");
        s.ending = kHundred;
    }
    if (tens > 0) {
        // Ten itself has no digit word before it: 10 is ジュー, 20 is ニジュー.
        if (tens > 1) s.kana += digit(tens);
        s.kana += QStringLiteral("ジュー");
        s.ending = kTen;
    }
    if (ones > 0) {
        s.kana += digit(ones);
        s.ending = ones;
    }
    return s;
}

Spoken sayNumber(qint64 value)
{
    // Zero has no group to say, so it is answered here; negative values read as zero too.
    if (value <= 0) return {digit(0), kZero};
    static constexpr std::array<const char16_t*, 4> kUnits = {u"", u"マン", u"オク", u"チョー"};
    Spoken s;
    for (int unit = 3; unit >= 0; --unit) {
        qint64 scale = 1;
        for (int i = 0; i < unit; ++i)
            scale *= 10000;
        // Takes out one group of four digits: 120003 gives 12 for マン and 3 for the last group,
        // ジューニマンサン.
        const int group = int(value / scale % 10000);
        // An empty group is left out together with its unit: 100,000,005 is イチオクゴ, without マン.
        if (group == 0) continue;
        const Spoken g = sayGroup(group, unit > 0);
        s.kana += g.kana + QString::fromUtf16(kUnits[std::size_t(unit)]);
        // Without kMyriad, 10000 would pass on its group's ending 1, and 10000階 would get the ッ
        // meant for 1階.
        s.ending = unit > 0 ? kMyriad : g.ending;
    }
    return s;
}

// A sound change of a counter after a number ending in `ending`: the number's last kana
// replaced by ッ (geminate), or its last digit word replaced (ヨン → ヨ), and/or the counter said
// another way (フン → プン).
struct Change {
    int ending;
    const char16_t* digitWord; // nullptr: unchanged; u"ッ": geminate
    const char16_t* counter; // nullptr: the counter's own reading
};

// The first change whose ending fits is applied; with none, kana is used as it is. The readings
// one and two need the whole value to be 1 or 2: 2人 is フタリ, but 12人 is ジューニニン.
struct Counter {
    const char16_t* written;
    const char16_t* kana;
    std::initializer_list<Change> changes;
    const char16_t* one = nullptr; // the whole reading of 1 of it, where it is a word of its own
    const char16_t* two = nullptr;
};

constexpr auto kGeminate = u"ッ";

// Longer counters first where one starts another (番線 before 番).
const std::array<Counter, 31> kCounters = {{
    {u"番線", u"バンセン", {}},
    {u"番のりば", u"バンノリバ", {}},
    {u"番乗り場", u"バンノリバ", {}},
    {u"番乗場", u"バンノリバ", {}},
    {u"番目", u"バンメ", {}},
    {u"番地", u"バンチ", {}},
    {u"番系統", u"バンケイトー", {}},
    {u"番", u"バン", {}},
    {u"丁目", u"チョーメ", {{1, kGeminate, nullptr}, {8, kGeminate, nullptr}, {kTen, kGeminate, nullptr}}},
    {u"系統", u"ケイトー",
        {{1, kGeminate, nullptr}, {6, kGeminate, nullptr}, {8, kGeminate, nullptr},
            {kTen, kGeminate, nullptr}, {kHundred, kGeminate, nullptr}}},
    {u"号車", u"ゴーシャ", {}},
    {u"号線", u"ゴーセン", {}},
    {u"号館", u"ゴーカン", {}},
    {u"号", u"ゴー", {}},
    {u"階", u"カイ",
        {{1, kGeminate, nullptr}, {3, nullptr, u"ガイ"}, {6, kGeminate, nullptr}, {8, kGeminate, nullptr},
            {kTen, kGeminate, nullptr}, {kHundred, kGeminate, nullptr}}},
    {u"分", u"フン",
        {{1, kGeminate, u"プン"}, {3, nullptr, u"プン"}, {4, nullptr, u"プン"}, {6, kGeminate, u"プン"},
            {8, kGeminate, u"プン"}, {kTen, kGeminate, u"プン"}, {kHundred, kGeminate, u"プン"}}},
    {u"時間", u"ジカン", {{4, u"ヨ", nullptr}, {9, u"ク", nullptr}}},
    {u"時", u"ジ", {{4, u"ヨ", nullptr}, {7, u"シチ", nullptr}, {9, u"ク", nullptr}}},
    {u"円", u"エン", {{4, u"ヨ", nullptr}}},
    {u"人", u"ニン", {{4, u"ヨ", nullptr}}, u"ヒトリ", u"フタリ"},
    {u"名", u"メー", {}},
    {u"回", u"カイ",
        {{1, kGeminate, nullptr}, {6, kGeminate, nullptr}, {8, kGeminate, nullptr},
            {kTen, kGeminate, nullptr}, {kHundred, kGeminate, nullptr}}},
    {u"本", u"ホン",
        {{1, kGeminate, u"ポン"}, {3, nullptr, u"ボン"}, {6, kGeminate, u"ポン"}, {8, kGeminate, u"ポン"},
            {kTen, kGeminate, u"ポン"}, {kHundred, kGeminate, u"ポン"}}},
    {u"台", u"ダイ", {}},
    {u"両", u"リョー", {}},
    {u"便", u"ビン", {}},
    {u"区", u"ク",
        {{1, kGeminate, nullptr}, {6, kGeminate, nullptr}, {8, kGeminate, nullptr},
            {kTen, kGeminate, nullptr}}},
    {u"個", u"コ",
        {{1, kGeminate, nullptr}, {6, kGeminate, nullptr}, {8, kGeminate, nullptr},
            {kTen, kGeminate, nullptr}, {kHundred, kGeminate, nullptr}}},
    {u"km", u"キロ", {}},
    {u"キロ", u"キロ", {}},
    {u"%", u"パーセント", {}},
}};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The position in kKanji is the value: 〇 is 0, 三 is 3. Since 0 is a valid digit, -1 means none.
int kanjiDigit(QChar c)
{
    static constexpr std::u16string_view kKanji = u"〇一二三四五六七八九";
    const auto i = kKanji.find(c.unicode());
    if (i != std::u16string_view::npos) return int(i);
    if (c == u'零') return 0;
    return -1;
}

int kanjiUnit(QChar c)
{
    if (c == u'十') return 10;
    if (c == u'百') return 100;
    if (c == u'千') return 1000;
    if (c == u'万') return 10000;
    return 0;
}

// length counts the characters taken, with commas and decimals; 0 means that no number was found.
struct Parsed {
    qsizetype length = 0;
    qint64 value = 0;
    QString decimals; // the digits after a decimal point, said one by one
    bool kanji = false;
};

// Four groups of four digits, up to 9999 of チョー, the highest unit sayNumber has.
constexpr qint64 kLargest = 9999'9999'9999'9999;

// Arabic digits, with thousands commas (1,000) and a decimal point (2.5).
Parsed parseArabic(QStringView text, qsizetype pos)
{
    Parsed p;
    qsizetype i = pos;
    while (i < text.size()) {
        if (isAsciiDigit(text[i])) {
            // Past this limit digits are still consumed but no longer added, so the value cannot
            // overflow and the whole run still counts in length.
            if (p.value <= kLargest / 10) p.value = p.value * 10 + (text[i].unicode() - u'0');
            ++i;
        } else if (text[i] == u',' && i > pos && i + 3 < text.size() && isAsciiDigit(text[i + 1])
            && isAsciiDigit(text[i + 2]) && isAsciiDigit(text[i + 3])
            && (i + 4 >= text.size() || !isAsciiDigit(text[i + 4]))) {
            // A comma is taken only with exactly three digits after it: 1,000 is 1000, while 1,00
            // and 1,0000 stop at the comma and give 1.
            ++i;
        } else {
            break;
        }
    }
    // A point needs a digit after it, so a full stop behind a number is left alone. The decimals
    // stay text, which keeps their zeros: 2.50 is ニテンゴゼロ.
    if (i + 1 < text.size() && text[i] == u'.' && isAsciiDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && isAsciiDigit(text[i]))
            p.decimals += text[i++];
    }
    p.length = i - pos;
    return p;
}

// Kanji numerals: 三, 十二, 二十一, 百五, 千二百, 三万, or digit by digit (二〇).
Parsed parseKanji(QStringView text, qsizetype pos)
{
    Parsed p;
    p.kanji = true;
    qsizetype i = pos;
    bool units = false;
    while (i < text.size() && (kanjiDigit(text[i]) >= 0 || kanjiUnit(text[i]) > 0)) {
        units = units || kanjiUnit(text[i]) > 0;
        ++i;
    }
    p.length = i - pos;
    if (p.length == 0) return p;
    // Longer runs than any number said are kept from overflowing: they stop growing.
    const auto push = [](qint64 v, int d) { return v <= kLargest / 10 ? v * 10 + d : v; };
    // Without a unit the digits count by place, so 二〇 is 20.
    if (!units) {
        for (qsizetype k = pos; k < i; ++k)
            p.value = push(p.value, kanjiDigit(text[k]));
        return p;
    }
    // current holds the digits before a unit, section the sum since the last 万, total the finished
    // 万 part. For 三万二千五, 万 makes total 30000, 千 makes section 2000 and 五 stays in current;
    // together they give 32005.
    qint64 total = 0;
    qint64 section = 0;
    qint64 current = 0;
    for (qsizetype k = pos; k < i; ++k) {
        const int d = kanjiDigit(text[k]);
        if (d >= 0) {
            current = push(current, d);
            continue;
        }
        const int unit = kanjiUnit(text[k]);
        if (unit == 10000) {
            // The inner limit is applied before the multiplication, so the product stays within
            // kLargest.
            total = std::min(kLargest, total + std::min(kLargest / 10000, section + current) * 10000);
            section = 0;
        } else {
            // A unit with no digit before it counts once: 百五 is 100 + 5.
            section
                = std::min(kLargest, section + std::min(kLargest / unit, current == 0 ? 1 : current) * unit);
        }
        current = 0;
    }
    p.value = std::min(kLargest, total + std::min(kLargest, section + current));
    return p;
}

// The first entry that fits wins, so the table's order matters: 番線 is found before 番. The result
// points into the table and is null when no counter follows.
const Counter* counterAt(QStringView text, qsizetype pos)
{
    for (const Counter& c : kCounters) {
        const QStringView written(c.written);
        if (text.mid(pos).startsWith(written)) return &c;
    }
    return nullptr;
}

QString withCounter(const Spoken& number, qint64 value, const Counter& counter)
{
    if (value == 1 && counter.one) return QString::fromUtf16(counter.one);
    if (value == 2 && counter.two) return QString::fromUtf16(counter.two);
    QString kana = number.kana;
    QString counterKana = QString::fromUtf16(counter.kana);
    for (const Change& change : counter.changes) {
        if (change.ending != number.ending) continue;
        // The last kana gives way to ッ: for 8階 ハチ becomes ハッ, giving ハッカイ; for 10分 ジュー becomes
        // ジュッ, giving ジュップン.
        if (change.digitWord == QStringView(kGeminate)) {
            kana.chop(1);
            kana += QStringView(kGeminate);
        } else if (change.digitWord) {
            // The whole digit word is cut off, whatever its length: 14時 turns ジューヨン into ジューヨ, 19時
            // turns ジューキュー into ジューク. This needs an ending of 1 to 9, because digit() takes no
            // more.
            kana.chop(digit(number.ending).size());
            kana += QStringView(change.digitWord);
        }
        // Independent of the change to the number: 3階 keeps サン and only the counter becomes ガイ.
        if (change.counter) counterKana = QString::fromUtf16(change.counter);
        break;
    }
    return kana + counterKana;
}

} // namespace

QString say(qint64 value)
{
    return sayNumber(value).kana;
}

std::optional<Match> matchAt(QStringView text, qsizetype pos, qsizetype* noneBefore)
{
    if (noneBefore) *noneBefore = pos + 1;
    if (pos >= text.size()) return std::nullopt;
    qsizetype at = pos;
    const bool ordinal = text[at] == u'第';
    if (ordinal) ++at;
    if (at >= text.size()) return std::nullopt;
    const Parsed p = isAsciiDigit(text[at]) ? parseArabic(text, at) : parseKanji(text, at);
    if (p.length == 0) return std::nullopt;
    const qsizetype end = at + p.length;
    const Counter* counter = p.decimals.isEmpty() ? counterAt(text, end) : nullptr;
    // A kanji numeral is a number only as an ordinal or with a counter: elsewhere it is part of
    // a word that MeCab knows (一般, 九州, 三宮). The run's later positions end at the same
    // place, without 第 before them and without a counter after them: no number either.
    if (p.kanji && !ordinal && !counter) {
        if (noneBefore) *noneBefore = end;
        return std::nullopt;
    }
    Match m;
    const Spoken number = sayNumber(p.value);
    m.kana = ordinal ? QStringLiteral("ダイ") : QString();
    if (!p.decimals.isEmpty()) {
        m.kana += number.kana + QStringLiteral("テン");
        for (const QChar d : p.decimals)
            m.kana += digit(d.unicode() - u'0');
        const Counter* after = counterAt(text, end);
        m.length = end - pos;
        if (after) {
            m.kana += QString::fromUtf16(after->kana);
            m.length += QStringView(after->written).size();
        }
        return m;
    }
    if (counter) {
        m.kana += withCounter(number, p.value, *counter);
        m.length = end - pos + QStringView(counter->written).size();
    } else {
        m.kana += number.kana;
        m.length = end - pos;
    }
    return m;
}

} // namespace numberreading
