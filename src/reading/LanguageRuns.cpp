#include "reading/LanguageRuns.h"

#include <algorithm>

namespace languageruns {
namespace {

bool isLatinLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

// What may stand between the words of an English stretch: spaces, digits and ASCII marks.
bool isBetweenWords(QChar c)
{
    return c.isSpace() || (c.unicode() < 0x80 && !isLatinLetter(c));
}

// A word's end: letters, joined by a hyphen or an apostrophe ("Shiyakusho-mae", "don't").
qsizetype wordEnd(const QString& n, qsizetype from)
{
    qsizetype i = from;
    while (i < n.size()) {
        if (isLatinLetter(n[i])) {
            ++i;
        } else if ((n[i] == u'-' || n[i] == u'\'' || n[i] == u'’') && i + 1 < n.size()
            && isLatinLetter(n[i + 1])) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

// An all-capital word of 1 to 4 letters, as 「JR」「IC」「ATM」「A」: spelt out in Japanese.
bool isAbbreviation(QStringView word)
{
    if (word.size() > 4) return false;
    for (const QChar c : word)
        if (!c.isUpper()) return false;
    return true;
}

struct Stretch {
    qsizetype from = 0, to = 0; // [from, to) in the normalised text
    bool english = false;
};

// The stretches of Latin-script words and what stands between them, each told English or not.
QList<Stretch> stretches(const QString& n)
{
    QList<Stretch> out;
    qsizetype i = 0;
    while (i < n.size()) {
        if (!isLatinLetter(n[i])) {
            ++i;
            continue;
        }
        // Digits and marks before the first word go with it ("3 stops", "(Ekimae)"); spaces
        // between them and the Japanese before are left out.
        qsizetype from = i;
        while (from > 0 && isBetweenWords(n[from - 1]))
            --from;
        if (!out.isEmpty()) from = std::max(from, out.back().to);
        while (n[from].isSpace())
            ++from;
        Stretch s {from, i, false};
        qsizetype j = i;
        while (j < n.size()) {
            if (isLatinLetter(n[j])) {
                const qsizetype end = wordEnd(n, j);
                const QStringView word = QStringView(n).mid(j, end - j);
                // A unit after a number ("2.5km") is read with it, in Japanese.
                const bool spelt = isAbbreviation(word) || (j > 0 && n[j - 1].isDigit() && word.size() <= 3);
                // An abbreviation joined to the Japanese after it (「JR線」) is that Japanese's.
                if (spelt && s.english && end < n.size() && !isBetweenWords(n[end])) break;
                if (!spelt) s.english = true;
                j = end;
                s.to = j;
            } else if (isBetweenWords(n[j])) {
                ++j;
                if (!n[j - 1].isSpace()) s.to = j; // marks and digits after a word go with it
            } else {
                break;
            }
        }
        out << s;
        i = j;
    }
    return out;
}

// Control and format characters (a stray U+001C, a BOM) are no part of what the English voice
// is to say: each becomes a space, and runs of spaces one space.
QString simplifiedSpaces(QStringView text)
{
    QString s = text.toString();
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) c = u' ';
    return s.simplified();
}

} // namespace

QList<Run> split(const QString& text)
{
    const QString n = text.normalized(QString::NormalizationForm_KC);
    QList<Run> runs;
    const auto addJapanese = [&](qsizetype from, qsizetype to) {
        const QString part = QStringView(n).mid(from, to - from).trimmed().toString();
        if (part.isEmpty()) return;
        if (!runs.isEmpty() && runs.back().language == Language::Japanese)
            runs.back().text += part;
        else
            runs << Run {Language::Japanese, part};
    };
    qsizetype at = 0;
    for (const Stretch& s : stretches(n)) {
        if (!s.english) continue;
        addJapanese(at, s.from);
        runs << Run {Language::English, simplifiedSpaces(QStringView(n).mid(s.from, s.to - s.from))};
        at = s.to;
    }
    if (at == 0) {
        const QString whole = n.trimmed();
        if (!whole.isEmpty()) runs << Run {Language::Japanese, whole};
        return runs;
    }
    addJapanese(at, n.size());
    return runs;
}

bool hasEnglish(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return isLatinLetter(c); })) return false;
    const QString n = text.normalized(QString::NormalizationForm_KC);
    for (const Stretch& s : stretches(n))
        if (s.english) return true;
    return false;
}

QString marked(const QList<Run>& runs)
{
    QString out;
    bool afterEnglish = false;
    for (const Run& r : runs) {
        if (!out.isEmpty()) out += u' ';
        if (r.language == Language::English)
            out += QStringLiteral("[en] ");
        else if (afterEnglish)
            out += QStringLiteral("[ja] ");
        out += r.text;
        afterEnglish = r.language == Language::English;
    }
    return out;
}

} // namespace languageruns
