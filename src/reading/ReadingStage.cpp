#include "reading/ReadingStage.h"

#include "reading/BusPhrases.h"
#include "reading/KanaReading.h"
#include "reading/KanaText.h"
#include "reading/MecabReader.h"
#include "reading/NumberReading.h"
#include "reading/ReadingDictionary.h"

#include <QList>
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

const auto kCannotRead = u"読みを付けられません";

// A piece of the text with its spoken kana. The kind is what the rules after the reading look
// at: a name or a number before 行き makes it ユキ.
enum class Kind { Noun, Verb, Auxiliary, Particle, Pause, Other, Unread };

struct Piece {
    QString surface;
    QString kana;
    Kind kind = Kind::Other;
};

Kind kindOf(const Morpheme& m)
{
    if (m.partOfSpeech == u"名詞" || m.partOfSpeech == u"接頭詞") return Kind::Noun;
    if (m.partOfSpeech == u"動詞") return Kind::Verb;
    if (m.partOfSpeech == u"助動詞") return Kind::Auxiliary;
    if (m.partOfSpeech == u"助詞") return Kind::Particle;
    if (m.partOfSpeech == u"記号") return Kind::Pause;
    return Kind::Other;
}

// The pauses a speech engine hears: 、 and 。 (and ！？); other marks (「」) say nothing.
QString pauseKana(QStringView surface)
{
    QString out;
    for (const QChar c : surface) {
        switch (c.unicode()) {
        case u'、':
        case u',':
        case u'，':
            out += u'、';
            break;
        case u'。':
        case u'.':
        case u'．':
            out += u'。';
            break;
        case u'?':
        case u'？':
            out += u'？';
            break;
        case u'!':
        case u'！':
            out += u'！';
            break;
        default:
            break;
        }
    }
    return out;
}

// Full-width letters and digits as ASCII, half-width kana as full-width, and each run of spaces
// between words as one pause.
QString normalised(const QString& text)
{
    const QString n = text.normalized(QString::NormalizationForm_KC);
    QString out;
    out.reserve(n.size());
    bool space = false;
    for (const QChar c : n) {
        if (c.isSpace()) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty() && !kanatext::isPause(out.back().unicode())
            && !kanatext::isPause(c.unicode()))
            out += u'、';
        space = false;
        out += c;
    }
    return out;
}

// What follows 行き as a verb (行きます, 行きたい, 行きて): then it is not a destination.
bool continuesVerb(const Piece* next)
{
    if (!next) return false;
    static constexpr std::array<std::u16string_view, 7> kVerbEndings
        = {u"ます", u"まし", u"ませ", u"ましょ", u"た", u"たい", u"て"};
    return std::find(kVerbEndings.begin(), kVerbEndings.end(),
               std::u16string_view(reinterpret_cast<const char16_t*>(next->surface.utf16()),
                   std::size_t(next->surface.size())))
        != kVerbEndings.end();
}

// 「〜行き」 and 「〜行」 after a place are ユキ, not イキ or ギョー: "駅前行きです".
void placeDestinations(QList<Piece>& pieces)
{
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (p.surface != u"行き" && p.surface != u"行") continue;
        if (pieces[i - 1].kind != Kind::Noun) continue;
        if (continuesVerb(i + 1 < pieces.size() ? &pieces[i + 1] : nullptr)) continue;
        p.kana = QStringLiteral("ユキ");
        p.kind = Kind::Noun;
    }
}

bool isHonorificPrefix(const Piece& p)
{
    return p.surface == u"お" || p.surface == u"ご" || p.surface == u"御";
}

// 方 after an honorific noun and の is a person, カタ: お越しの方, ご利用の方.
void honouredPersons(QList<Piece>& pieces)
{
    for (qsizetype i = 2; i < pieces.size(); ++i) {
        if (pieces[i].surface != u"方" || pieces[i - 1].surface != u"の") continue;
        // The honorific is a word of its own (お|越し) or the start of one (お越し).
        const QString& noun = pieces[i - 2].surface;
        const bool honoured = (i >= 3 && isHonorificPrefix(pieces[i - 3])) || noun.startsWith(u'お')
            || noun.startsWith(u'ご') || noun.startsWith(u'御');
        if (honoured) pieces[i].kana = QStringLiteral("カタ");
    }
}

// MeCab is handed a long run of text in pieces of at most this many characters, each cut after
// a pause where there is one: its lattice over one piece stays small, and its grouping of
// unknown characters (a run of one kind is tried as a word from each of its positions) costs
// the square of a piece, not of the whole text. An announcement is far shorter.
constexpr qsizetype kMecabPiece = 2048;

QList<QStringView> mecabPieces(QStringView text)
{
    QList<QStringView> pieces;
    while (text.size() > kMecabPiece) {
        qsizetype cut = kMecabPiece;
        while (cut > kMecabPiece / 2 && !kanatext::isPause(text[cut - 1].unicode()))
            --cut;
        if (cut == kMecabPiece / 2) cut = kMecabPiece;
        if (text[cut - 1].isHighSurrogate()) --cut; // never half a character
        pieces << text.left(cut);
        text = text.mid(cut);
    }
    if (!text.isEmpty()) pieces << text;
    return pieces;
}

// What a text read as Japanese is cut into, and whether it was read without MeCab.
struct TextPieces {
    QList<Piece> pieces;
    bool mecabMissing = false;
};

// Without MeCab only the kana can still be said: the text in runs of kana (said) and of the rest
// (left out). True when a run was left out.
bool appendKanaRuns(const QString& plain, QList<Piece>& pieces)
{
    bool leftOut = false;
    qsizetype i = 0;
    while (i < plain.size()) {
        const bool kana = kanatext::isAllKana(QStringView(plain).mid(i, 1));
        qsizetype j = i;
        while (j < plain.size() && kanatext::isAllKana(QStringView(plain).mid(j, 1)) == kana)
            ++j;
        const QString run = plain.mid(i, j - i);
        if (kana)
            pieces << Piece {run, kanatext::toKatakana(run), Kind::Other};
        else
            pieces << Piece {run, {}, Kind::Unread};
        leftOut = leftOut || !kana;
        i = j;
    }
    return leftOut;
}

// A word as MeCab cut it, with its spoken kana.
Piece morphemePiece(const Morpheme& m)
{
    Piece p {m.surface, m.pronunciation, kindOf(m)};
    if (kanatext::isReading(m.surface) && p.kana.isEmpty()) {
        p.kana = kanatext::toKatakana(m.surface);
    } else if (kanatext::isAllKana(m.surface) && !kanatext::isReading(m.surface)) {
        p.kind = Kind::Pause;
        p.kana = pauseKana(m.surface);
    } else if (p.kana.isEmpty() || !kanatext::isAllKana(p.kana)) {
        // MeCab gives a word it does not know a class (often 記号) but no reading, and some
        // symbols (〇) themselves as their pronunciation.
        p.kind = Kind::Unread;
    }
    return p;
}

// A run of text that no dictionary entry, number or Latin letter starts in: MeCab's words, or
// without MeCab its kana runs.
void appendPlainText(MecabReader& mecab, const QString& plain, TextPieces& cut)
{
    if (plain.isEmpty()) return;
    if (!mecab.load()) {
        cut.mecabMissing = appendKanaRuns(plain, cut.pieces) || cut.mecabMissing;
        return;
    }
    for (const QStringView part : mecabPieces(plain))
        for (const Morpheme& m : mecab.parse(part.toString()))
            cut.pieces << morphemePiece(m);
}

// A run of Latin letters from pos, spelt letter by letter; pos is moved past it.
Piece spelledLetters(const QString& n, qsizetype& pos)
{
    Piece letters {{}, {}, Kind::Noun};
    while (pos < n.size() && kanatext::isAsciiLetter(n[pos].unicode())) {
        letters.surface += n[pos];
        letters.kana += kanatext::letterName(n[pos].unicode());
        ++pos;
    }
    return letters;
}

// The normalised text cut into pieces: at each position the longest of an entry of the
// operator's dictionary, one of the program's phrases and a number, else a run of Latin letters,
// else plain text for MeCab up to the next of those.
TextPieces cutIntoPieces(
    const QString& n, const ReadingDictionary& own, const ReadingDictionary& phrases, MecabReader& mecab)
{
    TextPieces cut;
    QString plain;
    const auto flush = [&] {
        appendPlainText(mecab, plain, cut);
        plain.clear();
    };
    // Every position's longest entry of both dictionaries, each in one pass over the text.
    const std::vector<ReadingDictionary::Match> ownMatches = own.longestMatches(n);
    const std::vector<ReadingDictionary::Match> phraseMatches = phrases.longestMatches(n);
    qsizetype noNumberBefore = 0;
    qsizetype pos = 0;
    while (pos < n.size()) {
        const ReadingDictionary::Match ownMatch = ownMatches[std::size_t(pos)];
        const ReadingDictionary::Match phrase = phraseMatches[std::size_t(pos)];
        std::optional<numberreading::Match> number;
        if (pos >= noNumberBefore) number = numberreading::matchAt(n, pos, &noNumberBefore);
        const qsizetype numberLength = number ? number->length : 0;
        const qsizetype longest
            = std::max({qsizetype(ownMatch.length), qsizetype(phrase.length), numberLength});
        if (longest > 0) {
            flush();
            // On a tie the operator's dictionary wins, then the program's phrases.
            if (ownMatch.length == longest)
                cut.pieces << Piece {n.mid(pos, longest), own.reading(ownMatch.entry), Kind::Noun};
            else if (phrase.length == longest)
                cut.pieces << Piece {n.mid(pos, longest), phrases.reading(phrase.entry), Kind::Other};
            else
                cut.pieces << Piece {n.mid(pos, longest), number->kana, Kind::Noun};
            pos += longest;
            continue;
        }
        if (kanatext::isAsciiLetter(n[pos].unicode())) {
            flush();
            cut.pieces << spelledLetters(n, pos);
            continue;
        }
        plain += n[pos++];
    }
    flush();
    return cut;
}

// The pieces' kana joined, and what could not be read said as a problem.
ReadingStage::Result joinedReading(const TextPieces& cut, qsizetype textSize)
{
    ReadingStage::Result r;
    r.kana.reserve(textSize * 2);
    QStringList unread;
    for (const Piece& p : cut.pieces) {
        if (p.kind == Kind::Unread) {
            r.complete = false;
            if (!cut.mecabMissing) unread << p.surface;
            continue;
        }
        r.kana += p.kana;
    }
    // espeak-ng says the middle dot as the words "Japanese letter"; it is a pause.
    r.kana.replace(u'・', u'、');
    if (cut.mecabMissing) r.problems << QString::fromUtf16(kCannotRead);
    if (!unread.isEmpty())
        r.problems << QStringLiteral("%1：%2").arg(QString::fromUtf16(kCannotRead), unread.join(u'、'));
    return r;
}

} // namespace

struct ReadingStage::Shared {
    explicit Shared(QStringList dirs)
        : mecab(std::move(dirs))
        , phrases(busphrases::entries())
    {
    }
    MecabReader mecab;
    ReadingDictionary phrases;
};

ReadingStage::ReadingStage(const QString& dictionaryFolder)
    : ReadingStage(dictionaryFolder, MecabReader::debianDictionaryDirs())
{
}

ReadingStage::ReadingStage(const QString& dictionaryFolder, const QStringList& systemDictionaryDirs)
    : m_shared(std::make_shared<Shared>(systemDictionaryDirs))
{
    setDictionaryFolder(dictionaryFolder);
}

void ReadingStage::setDictionaryFolder(const QString& dictionaryFolder)
{
    m_dictionary = std::make_shared<const ReadingDictionary>(
        ReadingDictionary::readFolder(dictionaryFolder, dictionaryFileName()));
}

QString ReadingStage::dictionaryFileName()
{
    return QStringLiteral("reading.txt");
}

bool ReadingStage::isAllKana(const QString& text)
{
    return kanatext::isAllKana(text);
}

bool ReadingStage::available() const
{
    return m_shared->mecab.load();
}

void ReadingStage::warmUp() const
{
    m_shared->mecab.load();
}

QStringList ReadingStage::dictionaryProblems() const
{
    return m_dictionary->problems();
}

// A text in kana is said as written but for what MeCab is sure of (kanareading::), with the
// operator's entries first: they win here too (a place name written in kana that the voice says
// wrong), then the program's phrases written in kana (ちょうめ, which MeCab cuts as ちょう|め). Half-width
// kana are made full-width, voiced marks joined (ｺﾞ ゴ).
ReadingStage::Result ReadingStage::readKana(const QString& text) const
{
    const QString n = text.normalized(QString::NormalizationForm_KC);
    const std::vector<ReadingDictionary::Match> ownMatches = m_dictionary->longestMatches(n);
    const std::vector<ReadingDictionary::Match> phraseMatches = m_shared->phrases.longestMatches(n);
    MecabReader* mecab = &m_shared->mecab;
    Result r;
    r.kana.reserve(n.size());
    qsizetype from = 0;
    qsizetype pos = 0;
    while (pos < n.size()) {
        const ReadingDictionary::Match own = ownMatches[std::size_t(pos)];
        const ReadingDictionary::Match phrase = phraseMatches[std::size_t(pos)];
        if (own.length == 0 && phrase.length == 0) {
            ++pos;
            continue;
        }
        r.kana += kanareading::read(QStringView(n).mid(from, pos - from), mecab);
        // On a tie the operator's dictionary wins.
        if (own.length >= phrase.length) {
            r.kana += m_dictionary->reading(own.entry);
            pos += own.length;
        } else {
            r.kana += m_shared->phrases.reading(phrase.entry);
            pos += phrase.length;
        }
        from = pos;
    }
    r.kana += kanareading::read(QStringView(n).mid(from), mecab);
    r.kana = r.kana.trimmed();
    r.kana.replace(u'・', u'、');
    return r;
}

ReadingStage::Result ReadingStage::read(const QString& text) const
{
    if (isAllKana(text)) return readKana(text);
    if (languageruns::hasEnglish(text)) return readRuns(languageruns::split(text));
    return readJapanese(text);
}

// A text, or a Japanese run of one, read as Japanese throughout: Latin letters left in it (an
// abbreviation, a unit after a number) are spelt, never split off again as English, so what the
// split gave as Japanese comes back as kana.
ReadingStage::Result ReadingStage::readJapanese(const QString& text) const
{
    if (isAllKana(text)) return readKana(text);
    const QString n = normalised(text);
    TextPieces cut = cutIntoPieces(n, *m_dictionary, m_shared->phrases, m_shared->mecab);
    placeDestinations(cut.pieces);
    honouredPersons(cut.pieces);
    return joinedReading(cut, n.size());
}

// The Japanese runs read, the English ones as they are; a space between two runs that no pause
// parts.
ReadingStage::Result ReadingStage::readRuns(const QList<languageruns::Run>& runs) const
{
    Result r;
    for (const languageruns::Run& run : runs) {
        languageruns::Run said = run;
        if (run.language == languageruns::Language::Japanese) {
            Result part = readJapanese(run.text);
            said.text = part.kana;
            r.complete = r.complete && part.complete;
            for (const QString& p : part.problems)
                if (!r.problems.contains(p)) r.problems << p;
        }
        if (said.text.isEmpty()) continue;
        if (!r.kana.isEmpty() && !kanatext::isPause(r.kana.back().unicode())) r.kana += u' ';
        r.kana += said.text;
        r.runs << said;
    }
    return r;
}
