/*
 * Builds a dictionary of written forms with katakana readings and finds the longest entry at each
 * position of a text in one pass. Entries go into a trie by their last character first, so a text
 * scanned from its end reaches, at each position, the entries that start there. Loading adds every
 * entry and then computes the links once; the search relies on those links. A file's bad lines
 * become problem messages while its good lines are still loaded. Lookups compare characters as
 * given, so the text must already be normalised to NFKC, as the keys are.
 */
#include "reading/ReadingDictionary.h"

#include "platform/FileNames.h"
#include "platform/RegularFile.h"
#include "reading/KanaText.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Packs a state and a character into one hash key, the character in the low 16 bits; link() takes
// it apart the same way.
quint64 edgeKey(qint32 state, char16_t c)
{
    return (quint64(quint32(state)) << 16) | c;
}

// A bad line as the operator sees it in the problem: long lines cut short.
QString quoted(const QString& line)
{
    constexpr qsizetype kShown = 40;
    return line.size() <= kShown ? line : line.left(kShown) + u'…';
}

} // namespace

// Unlike parse(), checks neither the lengths nor that the readings are kana.
ReadingDictionary::ReadingDictionary(const QList<std::pair<QString, QString>>& entries)
{
    for (const auto& [written, reading] : entries)
        add(written, reading);
    link();
}

// Gives -1 where there is no edge; 0 can't mean that, as it is the root.
qint32 ReadingDictionary::child(qint32 state, char16_t c) const
{
    return m_edges.value(edgeKey(state, c), -1);
}

void ReadingDictionary::add(const QString& written, const QString& reading)
{
    // Keys are matched against the normalised text (full-width letters and digits as ASCII).
    const QString key = written.normalized(QString::NormalizationForm_KC);
    // An empty key would end at the root and make an entry of no characters.
    if (key.isEmpty()) return;
    qint32 state = 0;
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        const char16_t c = key[i].unicode();
        qint32 next = child(state, c);
        if (next < 0) {
            next = qint32(m_states.size());
            State s;
            s.depth = m_states[std::size_t(state)].depth + 1;
            m_states.push_back(s);
            m_edges.insert(edgeKey(state, c), next);
        }
        state = next;
    }
    State& end = m_states[std::size_t(state)];
    // A written form given twice keeps its last reading.
    if (end.entry < 0) {
        end.entry = qint32(m_readings.size());
        m_readings.emplace_back();
    }
    m_readings[std::size_t(end.entry)] = kanatext::toKatakana(reading);
    // longestMatch() cuts its window to this length, so it must cover every key.
    m_longest = std::max(m_longest, key.size());
}

// The failure and output links, breadth first (by depth), after the last entry is added.
void ReadingDictionary::link()
{
    struct Edge {
        qint32 parent;
        char16_t c;
        qint32 to;
    };
    std::vector<Edge> edges;
    edges.reserve(std::size_t(m_edges.size()));
    for (auto it = m_edges.cbegin(); it != m_edges.cend(); ++it)
        edges.push_back({qint32(it.key() >> 16), char16_t(it.key() & 0xFFFF), it.value()});
    // A state's failure link leads to a shallower state, whose own links must be final before they
    // are used here. The hash gives the edges in no useful order.
    std::stable_sort(edges.begin(), edges.end(), [this](const Edge& a, const Edge& b) {
        return m_states[std::size_t(a.to)].depth < m_states[std::size_t(b.to)].depth;
    });
    m_states[0].fail = 0;
    m_states[0].out = -1;
    for (const Edge& e : edges) {
        State& s = m_states[std::size_t(e.to)];
        qint32 fail = 0;
        // States right below the root keep the root as their link: the lookup from the root would
        // find the state itself, and the search would then follow that link forever.
        if (e.parent != 0) {
            qint32 f = m_states[std::size_t(e.parent)].fail;
            for (;;) {
                const qint32 next = child(f, e.c);
                if (next >= 0) {
                    fail = next;
                    break;
                }
                if (f == 0) break;
                f = m_states[std::size_t(f)].fail;
            }
        }
        s.fail = fail;
        // A state's own entry is longer than any reached through its failure link. With entries
        // XAB and A, the state for AB has no entry and takes A's, so the text AB still matches A
        // at its start.
        s.out = s.entry >= 0 ? e.to : m_states[std::size_t(fail)].out;
    }
}

std::vector<ReadingDictionary::Match> ReadingDictionary::longestMatches(QStringView text, qint64* steps) const
{
    std::vector<Match> matches(std::size_t(text.size()));
    if (m_readings.empty()) return matches;
    qint64 moves = 0;
    qint32 state = 0;
    // Read backwards, the state is the longest text starting here whose reverse is a state;
    // its output link is then the longest entry starting here.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].unicode();
        qint32 next = child(state, c);
        // Each character deepens the state by at most one and each failure step makes it
        // shallower, so moves stays within twice the text's length.
        while (next < 0 && state != 0) {
            state = m_states[std::size_t(state)].fail;
            next = child(state, c);
            ++moves;
        }
        state = next < 0 ? 0 : next;
        ++moves;
        const qint32 out = m_states[std::size_t(state)].out;
        if (out >= 0) {
            const State& found = m_states[std::size_t(out)];
            matches[std::size_t(i)] = {found.depth, found.entry};
        }
    }
    // Added to, not set, so a caller can sum several searches.
    if (steps) *steps += moves;
    return matches;
}

qsizetype ReadingDictionary::longestMatch(QStringView text, qsizetype pos, QString* kana) const
{
    if (pos < 0 || pos >= text.size() || m_longest == 0) return 0;
    // No entry is longer than the window, so the cut loses no match; the checks above keep it from
    // being empty, which front() needs.
    const Match m = longestMatches(text.mid(pos, std::min(m_longest, text.size() - pos))).front();
    if (m.length > 0 && kana) *kana = reading(m.entry);
    return m.length;
}

ReadingDictionary ReadingDictionary::parse(const QString& text, const QString& fileName)
{
    ReadingDictionary d;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r')) line.chop(1);
        // trimmed() leaves a byte order mark in place, and a # after it would not be seen as a
        // comment.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        const auto problem = [&](const QString& why) {
            d.m_problems
                << QStringLiteral("%1 %2行目: %3（%4）").arg(fileName).arg(i + 1).arg(why, quoted(trimmed));
        };
        const QStringList fields = trimmed.split(u',');
        if (fields.size() != 2) {
            problem(QStringLiteral("「表記,よみ」の形ではありません"));
            continue;
        }
        const QString written = fields[0].trimmed();
        const QString reading = fields[1].trimmed();
        if (written.isEmpty()) {
            problem(QStringLiteral("表記がありません"));
            continue;
        }
        if (!kanatext::isReading(reading)) {
            problem(QStringLiteral("よみはかなで書いてください"));
            continue;
        }
        // Measured in the form add() stores, since normalising can lengthen a text: ㌔ becomes キロ.
        if (written.normalized(QString::NormalizationForm_KC).size() > kMaxWrittenLength) {
            problem(QStringLiteral("表記が長すぎます（%1 字まで）").arg(kMaxWrittenLength));
            continue;
        }
        if (reading.size() > kMaxReadingLength) {
            problem(QStringLiteral("よみが長すぎます（%1 字まで）").arg(kMaxReadingLength));
            continue;
        }
        d.add(written, reading);
    }
    d.link();
    return d;
}

// No folder or no file gives an empty dictionary without a problem; a file that can't be used
// whole gives one problem and no entries.
ReadingDictionary ReadingDictionary::readFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty()) return {};
    // Named in any case, as the announcement files are (READING.TXT from a case-blind disk).
    const QString separated = folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
    QFile file(pathIgnoringCase(separated, fileName));
    if (!file.exists()) return {};
    ReadingDictionary d;
    const regularfile::OpenResult opened = regularfile::openForReading(file);
    if (opened.outcome != regularfile::Opened::Yes) {
        d.m_problems << QStringLiteral("%1: %2").arg(fileName, opened.errorText);
        return d;
    }
    // One byte past the limit is enough to tell a file that is too big, even if its reported size
    // is smaller than what it yields.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.size() > kMaxFileBytes || bytes.size() > kMaxFileBytes) {
        d.m_problems << QStringLiteral("%1: ファイルが大きすぎます").arg(fileName);
        return d;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Meaningful only after the conversion to QString above, which does the decoding.
    if (utf8.hasError()) {
        d.m_problems << QStringLiteral("%1: UTF-8 ではありません").arg(fileName);
        return d;
    }
    return parse(text, fileName);
}
