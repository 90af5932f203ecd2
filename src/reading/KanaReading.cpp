#include "reading/KanaReading.h"

#include "reading/KanaText.h"
#include "reading/MecabReader.h"

#include <QList>

#include <algorithm>

namespace kanareading {
namespace {

bool isPauseMorpheme(const Morpheme& m)
{
    return m.surface.isEmpty() || (kanatext::isAllKana(m.surface) && !kanatext::isReading(m.surface));
}

// A word MeCab found in its dictionary, long enough not to be a scrap of an unknown word.
bool isKnownWord(const Morpheme& m)
{
    return !m.pronunciation.isEmpty() && m.surface.size() >= 2 && !isPauseMorpheme(m);
}

bool isHonorificPrefix(const Morpheme& m)
{
    return m.partOfSpeech == u"接頭詞" && (m.surface == u"お" || m.surface == u"ご");
}

// Whether morpheme i ends a word: a pause, a space or the end comes next, or a word MeCab knows.
bool endsHere(const QList<Morpheme>& ms, qsizetype i)
{
    return i + 1 == ms.size() || isPauseMorpheme(ms[i + 1]) || isKnownWord(ms[i + 1]);
}

bool isParticle(const Morpheme& m)
{
    return m.partOfSpeech == u"助詞";
}

// A one-kana case particle (で, に, へ, と): ここ|で|は, えき|に|は.
bool isCaseParticle(const Morpheme& m)
{
    return isParticle(m) && m.subclass == u"格助詞" && m.surface.size() == 1;
}

// Whether a word of the text ends just before morpheme i: a word MeCab knows, or a case
// particle after one (ここ|で|は, こうえん|へ|は).
bool wordBefore(const QList<Morpheme>& ms, qsizetype i)
{
    if (i == 0 || isPauseMorpheme(ms[i - 1])) return false;
    if (isKnownWord(ms[i - 1])) return true;
    return i >= 2 && isCaseParticle(ms[i - 1]) && isKnownWord(ms[i - 2]);
}

// Whether morpheme i is followed by a word MeCab knows, perhaps after an honorific お or ご
// (せん|は|おのりかえ).
bool wordAfter(const QList<Morpheme>& ms, qsizetype i)
{
    if (i + 1 >= ms.size()) return false;
    if (isHonorificPrefix(ms[i + 1])) return i + 2 < ms.size() && isKnownWord(ms[i + 2]);
    return isKnownWord(ms[i + 1]);
}

// Whether a pause, a space or the end comes after morpheme i.
bool pauseAfter(const QList<Morpheme>& ms, qsizetype i)
{
    return i + 1 == ms.size() || isPauseMorpheme(ms[i + 1]);
}

// Whether the one-kana particle は or も after morpheme i ends a word: こうえん|へ|は、,
// どおり|へ|は|まいりません. Not や, which starts words (へや).
bool topicAfter(const QList<Morpheme>& ms, qsizetype i)
{
    if (i + 1 >= ms.size()) return false;
    const Morpheme& next = ms[i + 1];
    if (!isParticle(next) || (next.surface != u"は" && next.surface != u"も")) return false;
    return pauseAfter(ms, i + 1) || wordAfter(ms, i + 1);
}

// Whether the kana from the last pause up to morpheme i are at least two: MeCab cut a word it
// does not know in hiragana into scraps there (え|き|へ for えきへ).
bool scrapsBefore(const QList<Morpheme>& ms, qsizetype i)
{
    qsizetype kana = 0;
    for (qsizetype j = i - 1; j >= 0 && !isPauseMorpheme(ms[j]) && kana < 2; --j)
        kana += ms[j].surface.size();
    return kana >= 2;
}

// Whether the は or へ ending morpheme i is said as a particle: it follows a word of the text and
// ends one — a pause, a space or the end comes next, or words stand either side (せん|は|おのりかえ,
// ここ|で|は|おりられ, こうえん|へ|は). A は at the start of a word (はまだ) or between scraps
// (なか|は|ま) is not. The case particle へ, which starts few words, is also one after scraps
// of a word MeCab does not know when a word it knows follows (え|き|へ|おこし).
bool endsAWord(const QList<Morpheme>& ms, qsizetype i)
{
    if (i == 0 || isPauseMorpheme(ms[i - 1])) return false;
    if (pauseAfter(ms, i)) return true;
    const bool after = wordAfter(ms, i) || topicAfter(ms, i);
    if (wordBefore(ms, i)) return after;
    return ms[i].surface == u"へ" && ms[i].subclass == u"格助詞" && scrapsBefore(ms, i) && wordAfter(ms, i);
}

// The morpheme's kana as written (katakana), with what MeCab is sure of taken from its
// pronunciation; anything else it says differently leaves the kana as written.
QString sureReading(const QList<Morpheme>& ms, qsizetype i, const QString& written)
{
    const QString& said = ms[i].pronunciation;
    if (said.size() != written.size() || said == written) return written;
    const bool particle = ms[i].partOfSpeech == u"助詞";
    QString out = written;
    for (qsizetype j = 0; j < written.size(); ++j) {
        const char16_t w = written[j].unicode();
        const char16_t s = said[j].unicode();
        if (w == s) continue;
        const bool last = j + 1 == written.size();
        // こんにちは, あるいは: a word that ends on the particle is as sure as the particle.
        const bool particleSound = ((w == u'ハ' && s == u'ワ') || (w == u'ヘ' && s == u'エ')) && last
            && (particle ? endsAWord(ms, i) : written.size() >= 3 && endsHere(ms, i));
        const char before = j > 0 ? kanatext::vowelOf(written[j - 1].unicode()) : '\0';
        const bool longVowel = s == u'ー'
            && ((w == u'ウ' && (before == 'o' || before == 'u')) || (w == u'オ' && before == 'o'));
        if (!particleSound && !longVowel) return written;
        out[j] = QChar(s);
    }
    return out;
}

// A space in the text, among MeCab's morphemes: a break between words.
Morpheme space()
{
    Morpheme m;
    m.surface = QStringLiteral(" ");
    return m;
}

// A piece of the text, its spaces single: MeCab reads it whole (a particle is found by what
// follows it: つぎは alone is an unknown noun, つぎは しやくしょまえ is つぎ|は|…).
QString readPiece(const QString& piece, MecabReader& mecab)
{
    QString out = kanatext::toKatakana(piece);
    const QString hiragana = kanatext::toHiragana(piece);
    // MeCab's morphemes with the spaces it skips put back, each with its place in the piece.
    QList<Morpheme> ms;
    QList<qsizetype> starts;
    qsizetype at = 0;
    const auto spaces = [&] {
        if (at < hiragana.size() && hiragana[at] == u' ') {
            ms << space();
            starts << at++;
        }
    };
    for (const Morpheme& m : mecab.parse(hiragana)) {
        spaces();
        if (QStringView(hiragana).mid(at, m.surface.size()) != m.surface) return out;
        ms << m;
        starts << at;
        at += m.surface.size();
    }
    spaces();
    if (at != hiragana.size()) return out;
    for (qsizetype i = 0; i < ms.size(); ++i) {
        const qsizetype length = ms[i].surface.size();
        out.replace(starts[i], length, sureReading(ms, i, out.mid(starts[i], length)));
    }
    return out;
}

// MeCab groups a run of hiragana it does not know as a word from each of its positions: a long
// text is handed over in pieces of at most this many characters, cut after a space or a pause.
constexpr qsizetype kMecabPiece = 2048;

} // namespace

QString read(QStringView text, MecabReader* mecab)
{
    QString spaced;
    spaced.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            spaced += c;
        else if (spaced.isEmpty() || spaced.back() != u' ')
            spaced += u' ';
    }
    if (!mecab || !mecab->load()) return kanatext::toKatakana(spaced);
    QString out;
    out.reserve(spaced.size());
    QStringView rest(spaced);
    while (!rest.isEmpty()) {
        qsizetype cut = std::min(rest.size(), kMecabPiece);
        if (cut < rest.size()) {
            while (cut > kMecabPiece / 2 && !kanatext::isPause(rest[cut - 1].unicode()))
                --cut;
            if (cut == kMecabPiece / 2) cut = kMecabPiece;
            if (rest[cut - 1].isHighSurrogate()) --cut;
        }
        out += readPiece(rest.left(cut).toString(), *mecab);
        rest = rest.mid(cut);
    }
    return out;
}

} // namespace kanareading
