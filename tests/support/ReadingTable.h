#pragma once
// The table of kana and mixed Japanese–English announcements with what a listener should hear
// (tests/reading/data/kana-announcements.tsv, its header says the columns and conventions), and
// the comparison of readings by their sound: pauses left out, hiragana and half-width katakana
// as katakana, ー as the vowel before it, オウ as オオ, エイ as エエ, ヲ as オ, ヂ ヅ as ジ ズ.

#include "reading/KanaText.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace readingtable {

// A stretch of a line for one voice: Japanese (its kana) or English (the text as written).
struct Run {
    enum class Voice { Japanese, English };
    Voice voice = Voice::Japanese;
    QString text;
    bool operator==(const Run&) const = default;
};

struct Row {
    int line = 0; // in the file, from 1
    bool mixed = false; // "mixed": a line with Latin letters; "kana": a kana text
    bool withRulesInView = false; // "rules"; "plain" otherwise
    QString text;
    QList<Run> expected;
};

struct Table {
    QList<Row> rows;
    QStringList problems; // each with its line number; empty for a sound table
};

inline QList<Run> parseRuns(const QString& field, bool mixed, QString* problem)
{
    if (!mixed) return {Run {Run::Voice::Japanese, field.trimmed()}};
    QList<Run> runs;
    for (const QString& part : field.split(QStringLiteral(" | "))) {
        const QString p = part.trimmed();
        if (p.startsWith(QStringLiteral("ja:")))
            runs << Run {Run::Voice::Japanese, p.mid(3).trimmed()};
        else if (p.startsWith(QStringLiteral("en:")))
            runs << Run {Run::Voice::English, p.mid(3).trimmed()};
        else
            *problem = QStringLiteral("a run neither ja: nor en:: ") + p;
        if (!runs.isEmpty() && runs.back().text.isEmpty()) *problem = QStringLiteral("an empty run");
    }
    return runs;
}

inline Table parse(const QString& content)
{
    Table t;
    bool header = false;
    const QStringList lines = content.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        const int number = int(i + 1);
        const auto problem
            = [&](const QString& what) { t.problems << QStringLiteral("line %1: %2").arg(number).arg(what); };
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList f = line.split(u'\t');
        if (!header) {
            header = true;
            if (f
                != QStringList {QStringLiteral("kind"), QStringLiteral("written"), QStringLiteral("text"),
                    QStringLiteral("expected")})
                problem(QStringLiteral("the header is not kind, written, text, expected"));
            continue;
        }
        if (f.size() != 4) {
            problem(QStringLiteral("%1 columns, not 4").arg(f.size()));
            continue;
        }
        Row r;
        r.line = number;
        if (f[0] != u"kana" && f[0] != u"mixed") problem(QStringLiteral("kind is neither kana nor mixed"));
        if (f[1] != u"plain" && f[1] != u"rules")
            problem(QStringLiteral("written is neither plain nor rules"));
        r.mixed = f[0] == u"mixed";
        r.withRulesInView = f[1] == u"rules";
        r.text = f[2];
        QString runProblem;
        r.expected = parseRuns(f[3], r.mixed, &runProblem);
        if (!runProblem.isEmpty()) problem(runProblem);
        t.rows << r;
    }
    if (!header) t.problems << QStringLiteral("no header line");
    return t;
}

inline Table load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Table {{}, {path + QStringLiteral(": cannot be opened")}};
    return parse(QString::fromUtf8(f.readAll()));
}

// The Japanese stretches of a mixed row's text: the text cut at its English runs (each found
// in order), less what holds nothing to say. Empty when an English run is not in the text.
inline QStringList japaneseSources(const Row& row, bool* found = nullptr)
{
    QStringList out;
    qsizetype pos = 0;
    bool all = true;
    const auto take = [&](const QString& piece) {
        const QString p = piece.trimmed();
        bool speaks = false;
        for (const QChar c : p)
            speaks = speaks || !(c.isSpace() || kanatext::isPause(c.unicode()));
        if (speaks) out << p;
    };
    for (const Run& run : row.expected) {
        if (run.voice != Run::Voice::English) continue;
        const qsizetype at = row.text.indexOf(run.text, pos);
        if (at < 0) {
            all = false;
            break;
        }
        take(row.text.mid(pos, at - pos));
        pos = at + run.text.size();
    }
    take(row.text.mid(pos));
    if (found) *found = all;
    return out;
}

inline char16_t vowelOf(char16_t c)
{
    static const QString kA = QStringLiteral("アカサタナハマヤラワガザダバパァャヮ");
    static const QString kI = QStringLiteral("イキシチニヒミリギジヂビピィ");
    static const QString kU = QStringLiteral("ウクスツヌフムユルグズヅブプゥュヴ");
    static const QString kE = QStringLiteral("エケセテネヘメレゲゼデベペェ");
    static const QString kO = QStringLiteral("オコソトノホモヨロヲゴゾドボポォョ");
    if (kA.contains(QChar(c))) return u'ア';
    if (kI.contains(QChar(c))) return u'イ';
    if (kU.contains(QChar(c))) return u'ウ';
    if (kE.contains(QChar(c))) return u'エ';
    if (kO.contains(QChar(c))) return u'オ';
    return 0;
}

// A reading as it sounds (see the top of this file): two readings that sound the same give the
// same text. Letters and kanji stay as they are, so a reading that still holds them differs.
inline QString soundOf(const QString& reading)
{
    const QString k = kanatext::toKatakana(reading.normalized(QString::NormalizationForm_KC));
    QString out;
    out.reserve(k.size());
    for (const QChar ch : k) {
        char16_t c = ch.unicode();
        if (ch.isSpace() || kanatext::isPause(c)) continue;
        if (c == u'ヲ') c = u'オ';
        if (c == u'ヂ') c = u'ジ';
        if (c == u'ヅ') c = u'ズ';
        if (c == u'ヶ') c = u'ケ';
        const char16_t before = out.isEmpty() ? 0 : vowelOf(out.back().unicode());
        if (c == u'ー' && before) c = before;
        if (c == u'ウ' && before == u'オ') c = u'オ';
        if (c == u'イ' && before == u'エ') c = u'エ';
        out += QChar(c);
    }
    return out;
}

inline bool soundsAlike(const QString& a, const QString& b)
{
    return soundOf(a) == soundOf(b);
}

} // namespace readingtable
