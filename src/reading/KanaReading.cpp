#include "KanaReading.h"

#include "KanaText.h"
#include "MecabReader.h"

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

// Whether the は or へ ending morpheme i is said as a particle: it follows a word of the text and
// ends one — a pause, a space or the end comes next, or two words MeCab knows stand either side
// (せん|は|おのりかえ). A は at the start of a word (はまだ) or between scraps (なか|は|ま) is not.
bool endsAWord(const QList<Morpheme>& ms, qsizetype i)
{
    if (i == 0 || isPauseMorpheme(ms[i - 1])) return false;
    if (i + 1 == ms.size() || isPauseMorpheme(ms[i + 1])) return true;
    if (!isKnownWord(ms[i - 1])) return false;
    if (isHonorificPrefix(ms[i + 1])) return i + 2 < ms.size() && isKnownWord(ms[i + 2]);
    return isKnownWord(ms[i + 1]);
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
